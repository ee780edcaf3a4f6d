/*
 * Draws the tool bar, OK and application pictures with QPainter into pixmaps and wraps them in
 * icons, so no image files are loaded. Each tool picture is painted with antialiasing on a
 * transparent 24-pixel square, and the drawing helpers use fixed coordinates in that square.
 */
#include "ui/platform/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace pxw {
namespace {

constexpr int kGlyphSize = 24;

// Cleared to transparent, so only the painted shapes show on the button.
QPixmap blank(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

void drawMagnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(210, 235, 255));
    // The lens is centred at 9.5, 9.5, where the minus bar and the plus's upright bar cross.
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.setPen(QPen(QColor(90, 60, 30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (plus)
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

void drawArrow(QPainter& p, bool right)
{
    QPolygonF arrow({{3, 12}, {11, 4}, {11, 8}, {21, 8}, {21, 16}, {11, 16}, {11, 20}});
    if (right) {
        // Mirrors across the square's middle: the tip at x 3 moves to 21 and the tail at 21 to 3,
        // so the arrow points right.
        for (auto& pt : arrow)
            pt.setX(kGlyphSize - pt.x());
    }
    p.setPen(QPen(QColor(0, 70, 0), 1.2));
    p.setBrush(QColor(40, 170, 60));
    p.drawPolygon(arrow);
}

void drawFolder(QPainter& p)
{
    p.setPen(QPen(QColor(120, 90, 10), 1.2));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(QRectF(2.5, 7.5, 18, 13));
    p.drawPolygon(QPolygonF({{2.5, 7.5}, {4.5, 4.5}, {10.5, 4.5}, {12.5, 7.5}}));
    p.setBrush(QColor(255, 225, 120));
    // The lighter flap is drawn after the body, so it covers the body's lower part and the folder
    // looks open.
    p.drawPolygon(QPolygonF({{2.5, 20.5}, {6.5, 11.5}, {22.5, 11.5}, {20.5, 20.5}}));
}

void drawDisk(QPainter& p)
{
    p.setPen(QPen(QColor(20, 30, 80), 1.2));
    p.setBrush(QColor(50, 80, 170));
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(6.5, 3.5, 11, 7));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(6.5, 13.5, 11, 7));
    // An arrow leaving the disk: the picture is written out.
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.drawLine(QPointF(12, 8), QPointF(22, 1));
}

}  // namespace

QIcon toolGlyph(Glyph glyph)
{
    QPixmap pm = blank(kGlyphSize);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A value outside the enum leaves the picture blank.
    switch (glyph) {
    case Glyph::Open: drawFolder(p); break;
    case Glyph::Export: drawDisk(p); break;
    case Glyph::Previous: drawArrow(p, false); break;
    case Glyph::Next: drawArrow(p, true); break;
    case Glyph::ZoomIn: drawMagnifier(p, true); break;
    case Glyph::ZoomOut: drawMagnifier(p, false); break;
    }
    // Painting ends before the pixmap goes into the icon.
    p.end();
    return QIcon(pm);
}

QIcon okGlyph()
{
    const auto draw = [](const QColor& colour) {
        QPixmap picture(16, 16);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
        return picture;
    };
    QIcon icon;
    // Qt shows the grey picture on a disabled button instead of greying the green one.
    icon.addPixmap(draw(QColor(0, 128, 0)), QIcon::Normal);
    icon.addPixmap(draw(QColor(128, 128, 128)), QIcon::Disabled);
    return icon;
}

QIcon applicationIcon()
{
    QIcon icon;
    // Qt picks among these sizes for each place the icon appears.
    for (int size : {16, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::black);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The four stripes of the Spectrum's badge running across a black square.
        const QColor stripes[] = {QColor(215, 0, 0), QColor(255, 215, 0), QColor(0, 200, 0), QColor(0, 190, 255)};
        // Each stripe is an eighth of the size wide, four side by side from 35% across: at 32 they
        // start at x 11.2, 15.2, 19.2 and 23.2.
        const qreal w = size / 8.0;
        for (int i = 0; i < 4; ++i) {
            QPainterPath band;
            const qreal x = size * 0.35 + i * w;
            // Each band runs from the bottom edge up to 35% of the height, leaning right by half
            // the size: at 32 the first spans 11.2 to 15.2 at y 32 and 27.2 to 31.2 at y 11.2.
            band.moveTo(x, size);
            band.lineTo(x + w, size);
            band.lineTo(x + w + size * 0.5, size * 0.35);
            band.lineTo(x + size * 0.5, size * 0.35);
            band.closeSubpath();
            p.fillPath(band, stripes[i]);
        }
        // The outline is a sixteenth of the size, at least one pixel: 2 at 32, 4 at 64.
        p.setPen(QPen(Qt::white, std::max(1.0, size / 16.0)));
        p.drawRect(QRectF(size * 0.12, size * 0.12, size * 0.45, size * 0.34));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace pxw
