/*
 * Builds a fixed-size dialog without a context help button and, each time it is shown, moves its
 * frame to the centre of its screen or of its parent's top-level window.
 */
#include "ui/platform/FixedDialog.h"

#include "ui/platform/Application.h"

#include <QScreen>
#include <QShowEvent>

namespace pxw {

FixedDialog::FixedDialog(const QString& caption, int width, int height, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    setFont(windowFont());
    setFixedSize(width, height);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void FixedDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (centredOnScreen_) {
        if (const QScreen* desktop = screen())
            centreOn(desktop->geometry());
        return;
    }
    // Qt's own placement is off centre when the window has no frame.
    if (QWidget* host = parentWidget() ? parentWidget()->window() : nullptr)
        centreOn(host->frameGeometry());
}

void FixedDialog::centreOn(const QRect& around)
{
    const QRect outer = frameGeometry();
    // The frame's size counts the title bar and borders: a 200-wide frame over a 1000-wide area at
    // x 0 goes to x 400.
    move(around.x() + (around.width() - outer.width()) / 2, around.y() + (around.height() - outer.height()) / 2);
}

}  // namespace pxw
