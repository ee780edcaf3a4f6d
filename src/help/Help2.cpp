/*
 * Sets up the Help window as a fixed-size dialog titled Help, 403 by 275.
 */
#include "help/Help2.h"

namespace pxw {

TForm4::TForm4(QWidget* parent) : FixedDialog(QStringLiteral("Help"), 403, 275, parent)
{
    setObjectName(QStringLiteral("Form4"));
}

}  // namespace pxw
