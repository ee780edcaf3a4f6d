// The picture control: holds one picture and paints it with nearest-neighbour
// sampling, so pixels stay sharp squares: either every pixel the same whole
// number of device pixels wide and high, or stretched to the control's bounds.
#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

namespace pxw {

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent);

    // The picture shown; null until the first setPicture.
    const QImage& picture() const { return picture_; }

    // Shows image, drawn as setDeviceScale says, and repaints.
    void setPicture(const QImage& image);

    // Each pixel of the picture drawn as deviceScale x deviceScale device
    // pixels from the control's top left device pixel, black where the
    // control reaches beyond it; 0 (the default) stretches the picture to the
    // control's bounds.
    void setDeviceScale(int deviceScale);
    int deviceScale() const { return deviceScale_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    // The picture in the display's own 32-bit form: Qt scales it several
    // times faster than 24-bit rows, which matters at large zooms.
    QImage display_;
    int deviceScale_ = 0;
};

}  // namespace pxw
