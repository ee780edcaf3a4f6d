// The picture: drawing it, zooming, the 100 % / 200 % / maximized window
// scales, centring the window and panning the picture with the mouse.
#include "ui/mainwindow/MainWindow.h"

#include "ui/mainwindow/MainWindowMetrics.h"
#include "ui/platform/Guard.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

namespace pxw {

using namespace metrics;

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picturePanel && event->type() == QEvent::Resize && pictureFitted_)
        pictureView->setGeometry(picturePanel->rect());
    if (watched == pictureView) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            guarded(this, [&] { startPan(p.x(), p.y()); });
            break;
        }
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            guarded(this, [&] { continuePan(p.x(), p.y()); });
            break;
        }
        case QEvent::MouseButtonRelease: guarded(this, [this] { endPan(); }); break;
        default: break;
        }
    }
    if (event->type() == QEvent::ToolTip && !showToolTips && qobject_cast<QToolButton*>(watched))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

DisplayOptions MainWindow::displayOptions() const
{
    return {colorAction->isChecked(), brightnessAction->isChecked(), inverseAction->isChecked()};
}

void MainWindow::renderPicture()
{
    renderScreen(screenData, palette, flashPhase, displayOptions(), screenBitmap.bits(), screenBitmap.bytesPerLine());
    pictureView->copyFrom(screenBitmap);
}

void MainWindow::fitPicture()
{
    pictureFitted_ = true;
    pictureView->setGeometry(picturePanel->rect());
}

void MainWindow::applyZoom()
{
    pictureFitted_ = false;
    const Rect r = zoomedImage(zoomFactor, picturePanel->width(), picturePanel->height());
    pictureView->setGeometry(r.left, r.top, r.width, r.height);
    updateStatus();
}

void MainWindow::zoomIn()
{
    if (panning)
        return;
    zoomFactor = zoomedIn(zoomFactor);
    applyZoom();
}

void MainWindow::zoomOut()
{
    if (panning)
        return;
    zoomFactor = zoomedOut(zoomFactor);
    applyZoom();
}

void MainWindow::applyWindowScale(QAction* item, double zoom)
{
    fitPicture();
    item->setChecked(true);
    zoomFactor = zoom;
    setWindowState(windowState() & ~Qt::WindowMaximized);
    const int pictureHeight = roundHalfEven(kScreenHeight * zoom);
    setClientSize(roundHalfEven(kScreenWidth * zoom),
                  windowScaleClientHeight(pictureHeight, !statusLine->isHidden(), kStatusLineHeight,
                                          !toolBar->isHidden(), kToolBarHeight));
    updateStatus();
}

void MainWindow::setScale100() { applyWindowScale(scale100Action, 1.0); }

void MainWindow::setScale200() { applyWindowScale(scale200Action, 2.0); }

void MainWindow::maximize()
{
    fitPicture();
    maximizedAction->setChecked(true);
    // A maximized window must be free to take the screen's size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowState(windowState() | Qt::WindowMaximized);
    if (isVisible()) {
        // Let the new size arrive, so the factor is that of the maximized panel.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        centralWidget()->layout()->activate();
        fitPicture();
    }
    zoomFactor = pictureView->width() / double(kScreenWidth);
    updateStatus();
}

void MainWindow::toggleCentering()
{
    centerWindowAction->setChecked(!centerWindowAction->isChecked());
    if (!centerWindowAction->isChecked())
        return;
    if (scale100Action->isChecked())
        setScale100();
    else if (scale200Action->isChecked())
        setScale200();
}

void MainWindow::startPan(int x, int y)
{
    if (pictureView->width() <= picturePanel->width() && pictureView->height() <= picturePanel->height())
        return;
    if (panning)
        return;
    showToolTips = false;
    panning = true;
    pan_ = {x, y, pictureView->x(), pictureView->y()};
    pictureView->setCursor(Qt::PointingHandCursor);
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
}

void MainWindow::continuePan(int x, int y)
{
    if (!panning)
        return;
    const Rect r =
        panStep(pan_, x, y, {pictureView->x(), pictureView->y(), pictureView->width(), pictureView->height()},
                picturePanel->width(), picturePanel->height());
    pictureView->move(r.left, r.top);
}

void MainWindow::endPan()
{
    if (!panning)
        return;
    showToolTips = true;
    panning = false;
    pictureView->unsetCursor();
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace pxw
