#include "ui/palette/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace pxw {

namespace {

constexpr int kOutlineWidth = 2;

}  // namespace

ColorSwatch::ColorSwatch(int paletteIndex, QWidget* parent) : QWidget(parent), index(paletteIndex) {}

void ColorSwatch::setBrushColor(const QColor& c)
{
    brushColor_ = c;
    update();
}

void ColorSwatch::setPen(Qt::PenStyle style, const QColor& color)
{
    penStyle_ = style;
    penColor_ = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Filling the frame area and then the inside keeps the outline exactly
    // two pixels wide whatever the pen rasterisation rules.
    if (penStyle_ == Qt::NoPen) {
        p.fillRect(rect(), brushColor_);
        return;
    }
    p.fillRect(rect(), penColor_);
    p.fillRect(rect().adjusted(kOutlineWidth, kOutlineWidth, -kOutlineWidth, -kOutlineWidth), brushColor_);
}

void ColorSwatch::mousePressEvent(QMouseEvent* event)
{
    // Every button counts; a double click arrives here too, through
    // QWidget's default double-click handling.
    event->accept();
    emit pressed(this);
}

}  // namespace pxw
