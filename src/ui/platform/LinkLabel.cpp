#include "ui/platform/LinkLabel.h"

#include "ui/platform/Guard.h"
#include "ui/platform/TwiceDrawnText.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <utility>

namespace pxw {

namespace {

// The link label's shadow: the button highlight colour, which lifts dark text
// off a grey background.
const QColor kLinkShadow = Qt::white;

}  // namespace

std::function<void(const QString&)> LinkLabel::opener = [](const QString& target) {
    // The desktop's answer is not looked at: there is nothing the label could do about a refusal.
    QDesktopServices::openUrl(QUrl(target));
};

LinkLabel::LinkLabel(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void LinkLabel::setText(const QString& text)
{
    text_ = text;
    update();
}

void LinkLabel::setAddress(const QString& address) { address_ = address; }

void LinkLabel::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void LinkLabel::setFontColor(const QColor& c)
{
    // While the mouse is over the label the highlight stays; the new colour shows once it leaves.
    if (colorBeforeHover_)
        *colorBeforeHover_ = c;
    else
        fontColor_ = c;
    update();
}

void LinkLabel::setHighlightColor(const QColor& c)
{
    highlightColor_ = c;
    update();
}

QSize LinkLabel::sizeHint() const { return twiceDrawnSize(font(), text_); }

void LinkLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const int flags = int(alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    drawTextTwice(p, rect().adjusted(0, 0, -1, -1), flags, text_, kLinkShadow, fontColor_);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!colorBeforeHover_)
        colorBeforeHover_ = fontColor_;
    fontColor_ = highlightColor_;
    setCursor(Qt::PointingHandCursor);
    update();
}

void LinkLabel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (colorBeforeHover_)
        fontColor_ = *std::exchange(colorBeforeHover_, std::nullopt);
    unsetCursor();
    update();
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Taking the press makes the matching release come back to this label.
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is a left press and release on the label; sliding off before the release cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        guarded(this, [this] { opener(QStringLiteral("mailto:") + address_); });
}

}  // namespace pxw
