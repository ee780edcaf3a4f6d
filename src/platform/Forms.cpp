/*
 * Gives each fixed dialog its caption, the application's window font and an unchangeable size,
 * with no context-help button.
 */
#include "platform/Forms.h"

#include "platform/Application.h"

namespace pxw {

FixedDialog::FixedDialog(const QString& caption, int width, int height, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    setFont(windowFont());
    setFixedSize(width, height);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

}  // namespace pxw
