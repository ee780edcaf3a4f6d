/*
 * Sets up the About box as a fixed-size dialog titled About, 306 by 165.
 */
#include "help/About.h"

namespace pxw {

TAboutBox::TAboutBox(QWidget* parent) : FixedDialog(QStringLiteral("About"), 306, 165, parent)
{
    setObjectName(QStringLiteral("AboutBox"));
}

}  // namespace pxw
