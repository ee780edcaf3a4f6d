#include "ui/platform/ThumbLengthStyle.h"

#include <QApplication>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleFactory>

namespace pxw {

namespace {

// The application's style with one metric replaced.
class ThumbLengthStyle : public QProxyStyle {
public:
    ThumbLengthStyle(int pixels, QObject* owner)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), pixels_(pixels)
    {
        setParent(owner);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SliderLength)
            return pixels_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int pixels_;
};

}  // namespace

void setThumbLength(QSlider* slider, int pixels)
{
    // Owned by the parent, which deletes it after the slider (an older child).
    slider->setStyle(new ThumbLengthStyle(pixels, slider->parent()));
}

}  // namespace pxw
