#include "ui/platform/PictureView.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pxw {

PictureView::PictureView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PictureView::setPicture(const QImage& image)
{
    picture_ = image;
    display_ = image.convertToFormat(QImage::Format_RGB32);
    update();
}

void PictureView::setDeviceScale(int deviceScale)
{
    deviceScale = std::max(deviceScale, 0);
    if (deviceScale == deviceScale_)
        return;
    deviceScale_ = deviceScale;
    update();
}

void PictureView::setHint(const QString& hint)
{
    if (hint == hint_)
        return;
    hint_ = hint;
    update();
}

void PictureView::paintEvent(QPaintEvent* event)
{
    paintPicture(event);
    if (hint_.isEmpty())
        return;
    QPainter p(this);
    p.setPen(QColor(160, 160, 160));
    p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, hint_);
}

void PictureView::paintPicture(QPaintEvent* event)
{
    QPainter p(this);
    if (picture_.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    if (deviceScale_ == 0) {
        // No SmoothPixmapTransform: Qt scales with nearest-neighbour sampling.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(rect(), display_);
        return;
    }
    // Whatever the control's bounds cover beyond the picture (a fraction of a
    // logical pixel at most, where the ratio is not whole) is black.
    p.fillRect(event->rect(), Qt::black);

    // Drawn in device pixels: the control's origin may fall inside a device
    // pixel (at a ratio of 1.5 a control at x 1 starts at device x 1.5), so
    // the picture starts at the nearest whole device pixel, and every pixel
    // of it is deviceScale device pixels from there.
    const QTransform toDevice = p.deviceTransform();
    const double ratio = toDevice.m11();
    if (!(ratio > 0.0))
        return;
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const double left = std::round(origin.x());
    const double top = std::round(origin.y());
    p.setWorldTransform(QTransform(1.0 / ratio, 0, 0, 1.0 / ratio, 0, 0));
    // The world transform now maps device pixels relative to origin; only
    // the pixels of the picture under the exposed part are drawn, so the
    // coordinates stay small at any zoom.
    const QRectF exposed = toDevice.mapRect(QRectF(event->rect()));
    const long long s = deviceScale_;
    const auto first = [&](double from, double start, int length) {
        return static_cast<int>(std::clamp<long long>(std::llround(std::floor((from - start) / double(s))), 0, length));
    };
    const auto last = [&](double to, double start, int length) {
        return static_cast<int>(std::clamp<long long>(std::llround(std::ceil((to - start) / double(s))), 0, length));
    };
    const int x0 = first(exposed.left(), left, display_.width());
    const int x1 = last(exposed.right(), left, display_.width());
    const int y0 = first(exposed.top(), top, display_.height());
    const int y1 = last(exposed.bottom(), top, display_.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRectF target(left - origin.x() + double(x0 * s), top - origin.y() + double(y0 * s), double((x1 - x0) * s),
                        double((y1 - y0) * s));
    p.drawImage(target, display_, QRectF(x0, y0, x1 - x0, y1 - y0));
}

}  // namespace pxw
