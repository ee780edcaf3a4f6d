#include "core/view/Zoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // A conversion of a value the int cannot hold is undefined, so the ends
    // of the range are compared as doubles first (both are exact there).
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return 0;
    // The default rounding mode rounds halves to even; the zoom products are
    // exact in double, so no tolerance is needed.
    const double rounded = std::nearbyint(value);
    if (rounded <= kLowest)
        return std::numeric_limits<int>::min();
    if (rounded >= kHighest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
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

int wholeDeviceScale(double zoomFactor, double devicePixelRatio)
{
    const double product = zoomFactor * devicePixelRatio;
    // Written so that NaN, which compares false both ways, gives 0 too.
    if (!(product >= 1.0))
        return 0;
    const double rounded = std::floor(product + 0.5);
    return rounded >= kMaxPictureSide ? kMaxPictureSide : static_cast<int>(rounded);
}

int zoomedSide(double zoomFactor, int length, double devicePixelRatio)
{
    const int scale = wholeDeviceScale(zoomFactor, devicePixelRatio);
    if (scale == 0)
        return std::clamp(roundHalfEven(zoomFactor * length), 0, kMaxPictureSide);
    // Whole logical pixels that hold every device pixel; a ratio such as 1.1
    // is not exact in binary, so a quotient a rounding error above a whole
    // number counts as that number.
    const double logical = std::ceil(double(scale) * length / devicePixelRatio - 1e-6);
    return static_cast<int>(std::clamp(logical, 0.0, double(kMaxPictureSide)));
}

Rect zoomedImage(double zoomFactor, Size picture, int panelWidth, int panelHeight, double devicePixelRatio)
{
    const int width = zoomedSide(zoomFactor, picture.width, devicePixelRatio);
    const int height = zoomedSide(zoomFactor, picture.height, devicePixelRatio);
    // In 64 bits, since any panel size may be passed; half the difference of
    // two ints always fits an int again.
    const auto centred = [](int panel, int side) {
        return static_cast<int>((static_cast<long long>(panel) - side) / 2);
    };
    return {centred(panelWidth, width), centred(panelHeight, height), width, height};
}

int windowScaleClientHeight(int pictureHeight, bool statusLineVisible, int statusLineHeight, bool toolBarVisible,
                            int toolBarHeight)
{
    const long long height = static_cast<long long>(pictureHeight) + (statusLineVisible ? statusLineHeight : 0) +
                             (toolBarVisible ? toolBarHeight : 0);
    return static_cast<int>(std::clamp<long long>(height, 0, kMaxPictureSide));
}

std::optional<Size> borderlessClientSize(double zoomFactor, Size picture, double devicePixelRatio)
{
    // Written so that NaN, which compares false both ways, is outside too.
    if (!(zoomFactor >= kBorderlessMin && zoomFactor <= kBorderlessMax))
        return std::nullopt;
    return Size{zoomedSide(zoomFactor, picture.width, devicePixelRatio),
                zoomedSide(zoomFactor, picture.height, devicePixelRatio)};
}

FullScreenFit fullScreenFit(Size picture, int panelWidth, int panelHeight, double devicePixelRatio)
{
    FullScreenFit fit;
    if (picture.width <= 0 || picture.height <= 0 || panelWidth <= 0 || panelHeight <= 0 ||
        !(devicePixelRatio > 0.0))
        return fit;
    // In device pixels, where the scale must be whole.
    const double deviceWidth = std::floor(panelWidth * devicePixelRatio + 1e-6);
    const double deviceHeight = std::floor(panelHeight * devicePixelRatio + 1e-6);
    const double across = std::floor(deviceWidth / picture.width);
    const double down = std::floor(deviceHeight / picture.height);
    const double scale = std::min({across, down, double(kMaxPictureSide)});
    double shownWidth = 0, shownHeight = 0;
    if (scale >= 1.0) {
        fit.deviceScale = static_cast<int>(scale);
        fit.zoomFactor = scale / devicePixelRatio;
        shownWidth = scale * picture.width;
        shownHeight = scale * picture.height;
    } else {
        const double n = std::max(std::ceil(picture.width / deviceWidth), std::ceil(picture.height / deviceHeight));
        fit.zoomFactor = 1.0 / (n * devicePixelRatio);
        shownWidth = std::floor(picture.width / n);
        shownHeight = std::floor(picture.height / n);
    }
    // Whole logical pixels that hold every device pixel of the picture.
    fit.image.width = static_cast<int>(std::min(std::ceil(shownWidth / devicePixelRatio - 1e-6), double(panelWidth)));
    fit.image.height =
        static_cast<int>(std::min(std::ceil(shownHeight / devicePixelRatio - 1e-6), double(panelHeight)));
    fit.image.left = (panelWidth - fit.image.width) / 2;
    fit.image.top = (panelHeight - fit.image.height) / 2;
    return fit;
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
