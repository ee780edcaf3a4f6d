#include "core/view/Zoom.h"

#include "core/screen/ScreenData.h"

#include <cmath>

namespace pxw {
namespace {

constexpr double kSmallStep = 0.25;  // below 100 %
constexpr double kLargeStep = 1.0;   // from 100 % up
constexpr double kLargestStepped = 8.0;
constexpr double kBorderlessMin = 1.0;
constexpr double kBorderlessMax = 2.0;
constexpr int kWheelNotch = 120;

// The new start of the picture along one axis: it follows the pointer's
// offset from the press while an edge still lies outside the panel, and
// stops with that edge on the panel's edge.
int panAxis(int delta, int lastStart, int start, int length, int panelLength)
{
    if (delta > 0 && start < 0)
        start = lastStart + delta < 0 ? lastStart + delta : 0;
    if (delta < 0 && start + length > panelLength)
        start = lastStart + delta + length > panelLength ? lastStart + delta : panelLength - length;
    return start;
}

}  // namespace

int roundHalfEven(double value)
{
    // The default rounding mode rounds halves to even; the zoom products are
    // exact in double, so no tolerance is needed.
    return static_cast<int>(std::nearbyint(value));
}

double zoomedIn(double zoomFactor)
{
    if (zoomFactor < 1.0)
        return zoomFactor + kSmallStep;
    if (zoomFactor < kLargestStepped)
        return zoomFactor + kLargeStep;
    return zoomFactor;
}

double zoomedOut(double zoomFactor)
{
    if (zoomFactor > 1.0)
        return zoomFactor - kLargeStep;
    if (zoomFactor > kSmallStep)
        return zoomFactor - kSmallStep;
    return zoomFactor;
}

Rect zoomedImage(double zoomFactor, int panelWidth, int panelHeight)
{
    const int width = roundHalfEven(zoomFactor * kScreenWidth);
    const int height = roundHalfEven(zoomFactor * kScreenHeight);
    return {(panelWidth - width) / 2, (panelHeight - height) / 2, width, height};
}

int windowScaleClientHeight(int pictureHeight, bool statusLineVisible, int statusLineHeight, bool toolBarVisible,
                            int toolBarHeight)
{
    return pictureHeight + (statusLineVisible ? statusLineHeight : 0) + (toolBarVisible ? toolBarHeight : 0);
}

std::optional<Size> borderlessClientSize(double zoomFactor)
{
    if (zoomFactor < kBorderlessMin || zoomFactor > kBorderlessMax)
        return std::nullopt;
    return Size{roundHalfEven(zoomFactor * kScreenWidth), roundHalfEven(zoomFactor * kScreenHeight)};
}

Rect panStep(Pan& pan, int x, int y, Rect image, int panelWidth, int panelHeight)
{
    image.left = panAxis(x - pan.startX, pan.imageLeft, image.left, image.width, panelWidth);
    image.top = panAxis(y - pan.startY, pan.imageTop, image.top, image.height, panelHeight);
    pan.imageLeft = image.left;
    pan.imageTop = image.top;
    return image;
}

int wheelSteps(int& accumulator, int delta)
{
    accumulator += delta;
    // Truncating division takes whole notches toward zero and leaves the
    // remainder with the sign of the turn, as stepping one notch at a time would.
    const int steps = accumulator / kWheelNotch;
    accumulator %= kWheelNotch;
    return steps;
}

}  // namespace pxw
