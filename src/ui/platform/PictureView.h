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

    // The picture shown; null until the first copyFrom.
    const QImage& picture() const { return picture_; }

    // Copies source unscaled to position (0, 0) of the picture and repaints.
    // The first call creates the picture with the control's size at that
    // moment, and it keeps that size.
    void copyFrom(const QImage& source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    // The picture in the display's own 32-bit form: Qt scales it several
    // times faster than 24-bit rows, which matters at large zooms.
    QImage display_;
};

}  // namespace pxw
