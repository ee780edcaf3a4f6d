// A shadow label: its caption drawn twice on a transparent background,
// first in black one pixel right and down, then in white, so it reads on
// any picture; the main window's status overlay.
#pragma once

#include <QWidget>

namespace pxw {

class ShadowLabel : public QWidget {
    Q_OBJECT
public:
    explicit ShadowLabel(QWidget* parent);

    QString text() const { return text_; }
    // Sets the caption and sizes the label to it.
    void setText(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace pxw
