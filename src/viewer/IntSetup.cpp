/*
 * A fixed-size 357 x 91 dialog with the slide-show interval title and object name Form5.
 */
#include "viewer/IntSetup.h"

namespace pxw {

TForm5::TForm5(QWidget* parent) : FixedDialog(QStringLiteral("SlideShow Interval Setup"), 357, 91, parent)
{
    setObjectName(QStringLiteral("Form5"));
}

}  // namespace pxw
