/*
 * Creates the file list as its own top-level window in the application font, first titled with a
 * count of 0.
 */
#include "sources/Unit2.h"

#include "platform/Application.h"

namespace pxw {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("File List.  Files: 0"));
    setFont(windowFont());
    resize(303, 493);
}

}  // namespace pxw
