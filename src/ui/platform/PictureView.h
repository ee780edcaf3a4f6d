// The picture control: holds one picture and paints it stretched to its own
// bounds with nearest-neighbour sampling, so pixels stay sharp squares.
#pragma once

#include <QImage>
#include <QWidget>

namespace pxw {

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent);

    // The picture shown; null until the first setPicture.
    const QImage& picture() const { return picture_; }

    // Shows image, at its own size stretched to the control's bounds, and repaints.
    void setPicture(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    // The picture in the display's own 32-bit form: Qt scales it several
    // times faster than 24-bit rows, which matters at large zooms.
    QImage display_;
};

}  // namespace pxw
