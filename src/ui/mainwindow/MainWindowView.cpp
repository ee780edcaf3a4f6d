// The picture: drawing it, zooming, the 100 % / 200 % / maximized window
// scales, centring the window and panning the picture with the mouse.
#include "ui/mainwindow/MainWindow.h"

#include "ui/mainwindow/MainWindowMetrics.h"
#include "ui/platform/Guard.h"
#include "ui/sheet/ContactSheetWindow.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace pxw {

using namespace metrics;

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picturePanel_ && event->type() == QEvent::Resize && pictureFitted_) {
        layFittedPicture();
        // Full screen comes when the window system has applied it.
        if (fullScreenShown())
            updateStatus();
    }
    // A double-click on the picture or the black around it toggles full screen.
    if ((watched == pictureView_ || watched == picturePanel_) && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        guarded(this, [this] {
            endPan();
            toggleFullScreen();
        });
        return true;
    }
    if (watched == pictureView_) {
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
    if (event->type() == QEvent::ToolTip && !viewer_.showToolTips() && qobject_cast<QToolButton*>(watched))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::renderPicture()
{
    const Picture& picture = viewer_.picture();
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    pxw::renderPicture(picture, viewer_.palette(), viewer_.flashPhase(), viewer_.displayOptions(),
                       reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4);
    pictureView_->setPicture(image);
    // The sheet draws with the same palette, switches and flash phase.
    if (windows_.contactSheetWindow)
        windows_.contactSheetWindow->refresh();
}

void MainWindow::fitPicture()
{
    pictureFitted_ = true;
    layFittedPicture();
}

double MainWindow::pictureDeviceRatio() const { return pictureView_->devicePixelRatioF(); }

void MainWindow::layFittedPicture()
{
    const double ratio = pictureDeviceRatio();
    const Size picture = viewer_.pictureSize();
    if (fullScreenShown()) {
        const FullScreenFit fit =
            fullScreenFit(picture, picturePanel_->width(), picturePanel_->height(), ratio);
        pictureView_->setGeometry(fit.image.left, fit.image.top, fit.image.width, fit.image.height);
        pictureView_->setDeviceScale(fit.deviceScale);
        viewer_.setZoomFactor(fit.zoomFactor);
        return;
    }
    pictureView_->setGeometry(picturePanel_->rect());
    const double zoom = viewer_.zoomFactor();
    const bool scaleChosen = scale100Action_ != nullptr && scale200Action_ != nullptr &&
                             (scale100Action_->isChecked() || scale200Action_->isChecked());
    const bool scaleSized = scaleChosen &&
                            picturePanel_->width() == zoomedSide(zoom, picture.width, ratio) &&
                            picturePanel_->height() == zoomedSide(zoom, picture.height, ratio);
    pictureView_->setDeviceScale(scaleSized ? wholeDeviceScale(zoom, ratio) : 0);
}

QSize MainWindow::shownPictureSize() const
{
    const int scale = pictureView_->deviceScale();
    if (scale == 0)
        return pictureView_->size();
    // At a fractional ratio the control reaches up to a logical pixel beyond
    // the picture drawn at whole device pixels.
    const double ratio = pictureDeviceRatio();
    const Size picture = viewer_.pictureSize();
    const auto side = [&](int length) {
        return static_cast<int>(std::clamp(std::round(double(scale) * length / ratio), 0.0, double(kMaxPictureSide)));
    };
    return {side(picture.width), side(picture.height)};
}

void MainWindow::applyZoom()
{
    pictureFitted_ = false;
    const double ratio = pictureDeviceRatio();
    const Rect r = zoomedImage(viewer_.zoomFactor(), viewer_.pictureSize(), picturePanel_->width(),
                               picturePanel_->height(), ratio);
    pictureView_->setGeometry(r.left, r.top, r.width, r.height);
    pictureView_->setDeviceScale(wholeDeviceScale(viewer_.zoomFactor(), ratio));
    updateStatus();
}

void MainWindow::zoomIn()
{
    if (viewer_.zoomIn())
        applyZoom();
}

void MainWindow::zoomOut()
{
    if (viewer_.zoomOut())
        applyZoom();
}

void MainWindow::applyWindowScale(QAction* item, double zoom)
{
    leaveFullScreen();
    fitPicture();
    item->setChecked(true);
    viewer_.setZoomFactor(zoom);
    awaitingMaximizedSize_ = false;
    const bool wasMaximized = isMaximized();
    setWindowState(windowState() & ~Qt::WindowMaximized);
    // Sides of whole device pixels a pixel (zoomedSide), so at a fractional
    // device pixel ratio the window follows the snapped picture.
    const double ratio = pictureDeviceRatio();
    const int pictureHeight = zoomedSide(zoom, viewer_.picture().height, ratio);
    setClientSize(zoomedSide(zoom, viewer_.picture().width, ratio),
                  windowScaleClientHeight(pictureHeight, !statusLine_->isHidden(), kStatusLineHeight,
                                          !toolBar_->isHidden(), kToolBarHeight));
    // The new size goes to the window manager with the maximized window's
    // position; the place the window had before is asked for with it. It is
    // given as the client area's place, which needs no frame arithmetic:
    // until the window manager has restored the window, Qt would still
    // reckon a frame position with the maximized window's frame.
    if (wasMaximized && positionBeforeMaximizing_)
        setGeometry(QRect(*positionBeforeMaximizing_, size()));
    positionBeforeMaximizing_.reset();
    if (centerWindowAction_->isChecked())
        keepOnScreen();
    updateStatus();
}

void MainWindow::keepOnScreen()
{
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
    const QScreen* on = screen() ? screen() : QApplication::primaryScreen();
    const QRect free = on->availableGeometry();
    const QRect outer = geometry().marginsAdded(knownFrame());
    // Up and to the left as far as the window reaches past the right and
    // bottom edges, but never past the left and top ones.
    const int dx = std::max(std::min(0, free.right() - outer.right()), std::min(0, free.left() - outer.left()));
    const int dy = std::max(std::min(0, free.bottom() - outer.bottom()), std::min(0, free.top() - outer.top()));
    if (dx != 0 || dy != 0)
        move(pos() + QPoint(dx, dy));
}

void MainWindow::leaveFullScreen()
{
    if (fullScreenShown())
        toggleFullScreen();
}

void MainWindow::toggleFullScreen()
{
    const bool on = !fullScreenAction_->isChecked();
    fullScreenAction_->setChecked(on);
    if (on) {
        beforeFullScreen_ = {!menuBar()->isHidden(), showToolBarAction_->isChecked(),
                             showStatusLineAction_->isChecked(), geometry().topLeft(), pos()};
        awaitingMaximizedSize_ = false;
        centringPending_ = false;
        menuBar()->hide();
        toolBar_->hide();
        statusLine_->hide();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        fitPicture();
        setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
        updateStatus();
        return;
    }
    const BeforeFullScreen before = beforeFullScreen_;
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    menuBar()->setVisible(before.menuBar);
    toolBar_->setVisible(before.toolBar);
    statusLine_->setVisible(before.statusLine);
    if (maximizedAction_->isChecked()) {
        positionBeforeMaximizing_.reset();
        maximize();
    } else {
        // The window scale sizes the window again, back where it was.
        if (scale200Action_->isChecked())
            setScale200();
        else
            setScale100();
        setGeometry(QRect(before.position, size()));
    }
    updateStatus();
}

void MainWindow::setScale100() { applyWindowScale(scale100Action_, 1.0); }

void MainWindow::setScale200() { applyWindowScale(scale200Action_, 2.0); }

void MainWindow::maximize()
{
    leaveFullScreen();
    fitPicture();
    maximizedAction_->setChecked(true);
    centringPending_ = false;  // a maximized window is not centred
    if (awaitingMaximizedSize_)
        return;
    if (isMaximized()) {
        takeMaximizedZoom();
        return;
    }
    positionBeforeMaximizing_ = geometry().topLeft();
    // A maximized window must be free to take the screen's size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The window system applies the state later (a window manager after a
    // round trip, a hidden window when it is shown): the zoom is taken from
    // the first resize away from the present size (resizeEvent). Until then
    // the factor is that of the present picture.
    sizeBeforeMaximizing_ = size();
    awaitingMaximizedSize_ = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    takeMaximizedZoom();
}

void MainWindow::takeMaximizedZoom()
{
    centralWidget()->layout()->activate();
    fitPicture();
    viewer_.setZoomFactor(pictureView_->width() / double(viewer_.picture().width));
    updateStatus();
}

void MainWindow::followPictureSize(Size before)
{
    if (viewer_.pictureSize() == before)
        return;
    if (!pictureFitted_)
        applyZoom();
    else if (scale100Action_->isChecked())
        setScale100();
    else if (scale200Action_->isChecked())
        setScale200();
    else if (maximizedAction_->isChecked())
        takeMaximizedZoom();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    showCaption();
    if (awaitingMaximizedSize_ && isMaximized() && event->size() != sizeBeforeMaximizing_) {
        awaitingMaximizedSize_ = false;
        // A zoom the user chose meanwhile stays.
        if (maximizedAction_->isChecked() && pictureFitted_)
            guarded(this, [this] { takeMaximizedZoom(); });
    }
    recentreWhenFramed();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    recentreWhenFramed();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // A window manager activates the window it has just framed.
    if (event->type() == QEvent::ActivationChange)
        recentreWhenFramed();
}

QMargins MainWindow::knownFrame() const
{
    // Asked of the native window: the widget's own frameGeometry() is only
    // brought up to date by the next move or resize.
    const QWindow* native = windowHandle();
    return native && isVisible() ? native->frameMargins() : QMargins();
}

void MainWindow::centreOnScreen()
{
    const QRect screen = (this->screen() ? this->screen() : QApplication::primaryScreen())->geometry();
    const QSize outer = size().grownBy(knownFrame());
    centredAt_ = QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
    move(centredAt_);
}

void MainWindow::recentreWhenFramed()
{
    if (!centringPending_ || knownFrame().isNull())
        return;
    centringPending_ = false;
    // A window the user has moved (or maximized) meanwhile stays.
    if (windowHandle()->framePosition() == centredAt_ && !isMaximized())
        centreOnScreen();
}

void MainWindow::toggleCentering()
{
    centerWindowAction_->setChecked(!centerWindowAction_->isChecked());
    if (!centerWindowAction_->isChecked())
        return;
    if (scale100Action_->isChecked())
        setScale100();
    else if (scale200Action_->isChecked())
        setScale200();
}

void MainWindow::startPan(int x, int y)
{
    if (pictureView_->width() <= picturePanel_->width() && pictureView_->height() <= picturePanel_->height())
        return;
    if (!viewer_.startPan())
        return;
    pan_ = {x, y, pictureView_->x(), pictureView_->y()};
    pictureView_->setCursor(Qt::PointingHandCursor);
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
}

void MainWindow::continuePan(int x, int y)
{
    if (!viewer_.panning())
        return;
    const Rect r =
        panStep(pan_, x, y, {pictureView_->x(), pictureView_->y(), pictureView_->width(), pictureView_->height()},
                picturePanel_->width(), picturePanel_->height());
    pictureView_->move(r.left, r.top);
}

void MainWindow::endPan()
{
    if (!viewer_.endPan())
        return;
    pictureView_->unsetCursor();
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace pxw
