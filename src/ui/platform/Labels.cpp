#include "ui/platform/Labels.h"

#include "ui/platform/Guard.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <utility>

namespace pxw {

namespace {

// The link label's shadow: the button highlight colour, which lifts dark text
// off a grey background.
const QColor kLinkShadow = Qt::white;

// Draws text in r twice, first in shadow one pixel right and down, then in front at its place.
void drawTextTwice(QPainter& p, const QRect& r, int flags, const QString& text, const QColor& shadow,
                   const QColor& front)
{
    p.setPen(shadow);
    p.drawText(r.translated(1, 1), flags, text);
    p.setPen(front);
    p.drawText(r, flags, text);
}

// The size of a caption drawn twice: one extra pixel each way for the shadow.
QSize twiceDrawnSize(const QFont& font, const QString& text)
{
    const QFontMetrics fm(font);
    return {fm.horizontalAdvance(text) + 1, fm.height() + 1};
}

}  // namespace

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

QSize TShadowLabel::sizeHint() const { return twiceDrawnSize(font(), text_); }

void TShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    drawTextTwice(p, rect().adjusted(0, 0, -1, -1), Qt::AlignLeft | Qt::AlignTop, text_, shadowColor_, fontColor_);
}

std::function<void(const QString&)> TLinkLabel::opener = [](const QString& target) {
    // The desktop's answer is not looked at: there is nothing the label could do about a refusal.
    QDesktopServices::openUrl(QUrl(target));
};

TLinkLabel::TLinkLabel(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void TLinkLabel::setText(const QString& text)
{
    text_ = text;
    update();
}

void TLinkLabel::setAddress(const QString& address) { address_ = address; }

void TLinkLabel::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void TLinkLabel::setFontColor(const QColor& c)
{
    // While the mouse is over the label the highlight stays; the new colour shows once it leaves.
    if (colorBeforeHover_)
        *colorBeforeHover_ = c;
    else
        fontColor_ = c;
    update();
}

void TLinkLabel::setHighlightColor(const QColor& c)
{
    highlightColor_ = c;
    update();
}

QSize TLinkLabel::sizeHint() const { return twiceDrawnSize(font(), text_); }

void TLinkLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const int flags = int(alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    drawTextTwice(p, rect().adjusted(0, 0, -1, -1), flags, text_, kLinkShadow, fontColor_);
}

void TLinkLabel::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!colorBeforeHover_)
        colorBeforeHover_ = fontColor_;
    fontColor_ = highlightColor_;
    setCursor(Qt::PointingHandCursor);
    update();
}

void TLinkLabel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (colorBeforeHover_)
        fontColor_ = *std::exchange(colorBeforeHover_, std::nullopt);
    unsetCursor();
    update();
}

void TLinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Taking the press makes the matching release come back to this label.
    event->accept();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is a left press and release on the label; sliding off before the release cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        guarded(this, [this] { opener(QStringLiteral("mailto:") + address_); });
}

}  // namespace pxw
