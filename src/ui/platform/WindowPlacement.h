// Where top-level windows may be put: what the window system lets a program
// know and choose of its windows, and which saved places are fit to be used
// again.
#pragma once

#include <QRect>

namespace pxw {

// Whether the program runs on Wayland. The compositor places every window
// there: a program can neither learn nor choose a window's place (Qt reports
// a made-up one, the title bar's size off the origin). And Qt draws the
// title bars itself, leaving one out for the frameless hint alone.
bool onWayland();

// Whether a window whose frame (title bar included) is frame has the middle
// of its top edge, where the title bar or the menus lie, on one of the
// screens: a saved place that fails this would leave nothing to grab.
bool topEdgeOnScreen(const QRect& frame);

}  // namespace pxw
