#include "ui/platform/PictureView.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace pxw {

PictureView::PictureView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PictureView::setPicture(const QImage& image)
{
    picture_ = image;
    display_ = image.convertToFormat(QImage::Format_RGB32);
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (picture_.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // No SmoothPixmapTransform: Qt scales with nearest-neighbour sampling.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(rect(), display_);
}

}  // namespace pxw
