/*
 * Draws a text label with a one-pixel drop shadow over whatever lies beneath it: the widget paints
 * no background and lets mouse events through. Setting the text resizes the widget to fit the text
 * plus shadow, and every setter schedules a repaint.
 */
#include "platform/Labels.h"

#include <QFontMetrics>
#include <QPainter>

namespace pxw {

TShadowLabel::TShadowLabel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

void TShadowLabel::setText(const QString& text)
{
    text_ = text;
    resize(sizeHint());
    update();
}

void TShadowLabel::setFontColor(const QColor& c)
{
    fontColor_ = c;
    update();
}

void TShadowLabel::setShadowColor(const QColor& c)
{
    shadowColor_ = c;
    update();
}

QSize TShadowLabel::sizeHint() const
{
    const QFontMetrics fm(font());
    // One extra pixel each way for the shadow.
    return {fm.horizontalAdvance(text_) + 1, fm.height() + 1};
}

void TShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(shadowColor_);
    // Shadow first, one pixel down and right, so the text drawn after it covers it.
    p.drawText(r.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, text_);
    p.setPen(fontColor_);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text_);
}

}  // namespace pxw
