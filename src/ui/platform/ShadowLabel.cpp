/*
 * setText stores the caption and sizes the widget by twiceDrawnSize; paintEvent draws the caption
 * with drawTextTwice, black behind white, in the widget's font.
 */
#include "ui/platform/ShadowLabel.h"

#include "ui/platform/TwiceDrawnText.h"

#include <QPainter>

namespace pxw {

ShadowLabel::ShadowLabel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

void ShadowLabel::setText(const QString& text)
{
    text_ = text;
    resize(sizeHint());
    update();
}

QSize ShadowLabel::sizeHint() const { return twiceDrawnSize(font(), text_); }

void ShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    // One pixel off the right and bottom leaves room inside the widget for the shadow's offset.
    drawTextTwice(p, rect().adjusted(0, 0, -1, -1), Qt::AlignLeft | Qt::AlignTop, text_, Qt::black, Qt::white);
}

}  // namespace pxw
