// A link label: its caption drawn twice on its own background, lit up while
// the mouse is over it; a click opens its mail address.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QEnterEvent;
class QMouseEvent;

namespace pxw {

class LinkLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    // Builds a label with a black caption, a blue highlight and its parent's
    // background colour; it keeps the size it is given.
    explicit LinkLabel(QWidget* parent);

    // Hands a link's target ("mailto:" and the address) to the desktop. Tests
    // replace it, so that no mail program starts.
    static std::function<void(const QString& target)> opener;

    QString text() const { return text_; }
    // Sets the caption; the label keeps its size.
    void setText(const QString& text);
    QString address() const { return address_; }
    // Sets the mail address a click opens.
    void setAddress(const QString& address);
    Qt::Alignment alignment() const { return alignment_; }
    // Sets where the caption sits across the label's width.
    void setAlignment(Qt::Alignment alignment);
    QColor fontColor() const { return fontColor_; }
    // Sets the caption's colour (while the mouse is over the label, the colour it returns to).
    void setFontColor(const QColor& c);
    // Sets the caption's colour while the mouse is over the label.
    void setHighlightColor(const QColor& c);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString text_;
    QString address_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QColor fontColor_ = Qt::black;
    QColor highlightColor_ = Qt::blue;
    // The caption's colour from before the mouse came in; set only while it is over the label.
    std::optional<QColor> colorBeforeHover_;
};

}  // namespace pxw
