// Zoom, window scale and panning arithmetic of the picture: plain
// functions, so the main window only applies their results.
#pragma once

#include <optional>

namespace pxw {

// The largest side of a picture or client area the functions here give: the
// largest size a widget takes (QWIDGETSIZE_MAX), so that a result can be
// applied as it is whatever zoom factor the settings file held.
inline constexpr int kMaxPictureSide = 16777215;

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4). A value beyond the int range gives the nearer end of the range,
// and NaN gives 0.
int roundHalfEven(double value);

// The zoom after one zoom-in step: +0.25 below 1, +1 below 8, else unchanged.
// The limits test the value before the step, so an off-ladder factor keeps
// its fraction (1.5 -> 2.5 ... 8.5).
double zoomedIn(double zoomFactor);

// The zoom after one zoom-out step: -1 above 1, -0.25 above 0.25, else unchanged.
double zoomedOut(double zoomFactor);

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The device pixels one picture pixel takes across and down at zoomFactor on
// a display of devicePixelRatio device pixels a logical pixel: zoomFactor x
// devicePixelRatio rounded to the nearest whole number, halves up (1.5 -> 2,
// 2.5 -> 3), at most kMaxPictureSide; 0 when that product is below 1 (the
// picture is shown smaller than one device pixel a pixel) or NaN. So every
// pixel is the same whole number of device pixels wide and high at 100 %,
// 200 % and every zoom step, whatever the ratio.
int wholeDeviceScale(double zoomFactor, double devicePixelRatio);

// The logical length a side of length pixels takes at zoomFactor on a display
// of devicePixelRatio: with a whole device scale s (wholeDeviceScale), the
// s x length device pixels rounded up to whole logical pixels; below that,
// Round(zoomFactor x length). Kept within 0..kMaxPictureSide.
int zoomedSide(double zoomFactor, int length, double devicePixelRatio);

// The zoomed layout: the picture zoomedSide(width) x zoomedSide(height) of a
// picture of the given size (a factor of 0 or below, or NaN, gives an empty
// picture), centred in a panel of panelWidth x panelHeight with truncating
// halving (so it may start at negative coordinates).
Rect zoomedImage(double zoomFactor, Size picture, int panelWidth, int panelHeight, double devicePixelRatio = 1.0);

// The client height of the 100 % / 200 % scales: the picture's height plus
// the heights of the bars that are visible, kept within 0..kMaxPictureSide.
int windowScaleClientHeight(int pictureHeight, bool statusLineVisible, int statusLineHeight, bool toolBarVisible,
                            int toolBarHeight);

// The client size the borderless mode gives for zoomFactor and a picture of
// the given size: the zoomed picture's (zoomedSide of each side) for
// 1 <= z <= 2, nothing (size left alone) otherwise (NaN included).
std::optional<Size> borderlessClientSize(double zoomFactor, Size picture, double devicePixelRatio = 1.0);

// Where full screen lays a picture in a panel of panelWidth x panelHeight
// logical pixels: centred, at the largest whole number of device pixels a
// pixel that fits (deviceScale); a picture larger than the panel even at
// one device pixel a pixel is shown at the largest fraction 1/n that fits,
// stretched (deviceScale 0). zoomFactor is the zoom that shows.
struct FullScreenFit {
    Rect image;
    int deviceScale = 0;
    double zoomFactor = 1.0;
};
FullScreenFit fullScreenFit(Size picture, int panelWidth, int panelHeight, double devicePixelRatio = 1.0);

// A drag of the picture in progress.
struct Pan {
    int startX = 0, startY = 0;          // pointer at the press, in picture coordinates
    int imageLeft = 0, imageTop = 0;     // picture position after the last step
};

// One drag step: the pointer is at (x, y) in the picture's own coordinates;
// image is where the picture is now inside a panel of panelWidth x
// panelHeight. Returns the picture's new position (width and height kept):
// it follows the pointer, but its left edge never passes right of the
// panel's left edge nor its right edge left of the panel's right edge (the
// same vertically), and along an axis where it fits nothing moves. Updates
// pan's last position.
Rect panStep(Pan& pan, int x, int y, Rect image, int panelWidth, int panelHeight);

// Steps for a wheel turn of delta units (120 a notch) added to what earlier
// turns left over in accumulator: positive steps are turns away from the
// user, negative ones toward. The remainder stays in accumulator.
int wheelSteps(int& accumulator, int delta);

}  // namespace pxw
