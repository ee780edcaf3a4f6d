// A shadow label: its caption drawn twice on a transparent background,
// first in the shadow colour one pixel right and down, then in the font
// colour; the main window's status overlay.
#pragma once

#include <QColor>
#include <QWidget>

namespace pxw {

class ShadowLabel : public QWidget {
    Q_OBJECT
public:
    explicit ShadowLabel(QWidget* parent);

    QString text() const { return text_; }
    // Sets the caption and sizes the label to it.
    void setText(const QString& text);
    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& c);
    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& c);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor fontColor_ = Qt::white;
    QColor shadowColor_ = Qt::black;
};

}  // namespace pxw
