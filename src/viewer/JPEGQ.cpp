/*
 * A fixed-size 288 x 78 dialog with the JPEG quality title and object name Form6.
 */
#include "viewer/JPEGQ.h"

namespace pxw {

TForm6::TForm6(QWidget* parent) : FixedDialog(QStringLiteral("JPEG Compression Quality"), 288, 78, parent)
{
    setObjectName(QStringLiteral("Form6"));
}

}  // namespace pxw
