/*
 * Sets up the Tune Palette dialog as a fixed-size dialog of 465 by 331.
 */
#include "palette/Colors.h"

namespace pxw {

TForm3::TForm3(QWidget* parent) : FixedDialog(QStringLiteral("Tune Palette..."), 465, 331, parent)
{
    setObjectName(QStringLiteral("Form3"));
}

}  // namespace pxw
