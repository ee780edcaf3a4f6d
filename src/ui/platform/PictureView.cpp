#include "ui/platform/PictureView.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace pxw {

PictureView::PictureView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PictureView::copyFrom(const QImage& source)
{
    if (picture_.isNull()) {
        picture_ = QImage(std::max(width(), 1), std::max(height(), 1), source.format());
        picture_.fill(Qt::black);
    }
    if (source.format() == picture_.format()) {
        const int rows = std::min(source.height(), picture_.height());
        const int bytes = std::min(source.width(), picture_.width()) * source.depth() / 8;
        for (int y = 0; y < rows; ++y)
            std::memcpy(picture_.scanLine(y), source.constScanLine(y), static_cast<std::size_t>(bytes));
    } else {
        QPainter p(&picture_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, source);
    }
    display_ = picture_.convertToFormat(QImage::Format_RGB32);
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
