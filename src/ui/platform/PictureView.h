// The picture control: holds one picture and paints it with nearest-neighbour
// sampling, so pixels stay sharp squares: either every pixel the same whole
// number of device pixels wide and high, or stretched to the control's bounds.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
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

    // A line of text drawn over the middle of the picture, in grey, wrapped
    // to the control's width; empty for none.
    void setHint(const QString& hint);
    const QString& hint() const { return hint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPicture(QPaintEvent* event);

    QImage picture_;
    // The picture in the display's own 32-bit form: Qt scales it several
    // times faster than 24-bit rows, which matters at large zooms.
    QImage display_;
    int deviceScale_ = 0;
    QString hint_;
};

}  // namespace pxw
