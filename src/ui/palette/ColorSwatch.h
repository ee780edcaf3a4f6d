// A palette swatch: a rectangle filled with its brush colour and, while its
// pen is solid, framed by a 2-pixel outline in the pen colour.
#pragma once

#include <QColor>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;

namespace pxw {

class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    // Builds a swatch of palette entry paletteIndex with a black fill and no outline.
    ColorSwatch(int paletteIndex, QWidget* parent);

    // The palette entry that the swatch shows and edits.
    const int index;

    QColor brushColor() const { return brushColor_; }
    // Sets the fill colour and repaints.
    void setBrushColor(const QColor& c);
    Qt::PenStyle penStyle() const { return penStyle_; }
    QColor penColor() const { return penColor_; }
    // Sets the outline (Qt::NoPen hides it) and repaints.
    void setPen(Qt::PenStyle style, const QColor& color);

signals:
    // Any mouse button went down over the swatch.
    void pressed(ColorSwatch* swatch);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor brushColor_ = Qt::black;
    Qt::PenStyle penStyle_ = Qt::NoPen;
    QColor penColor_ = Qt::black;
};

}  // namespace pxw
