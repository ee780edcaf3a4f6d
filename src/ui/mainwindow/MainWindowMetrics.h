// Sizes and colours of the main window's parts that more than one of its
// source files needs.
#pragma once

#include <QColor>

namespace pxw::metrics {

inline constexpr int kToolBarHeight = 41;
inline constexpr int kStatusLineHeight = 25;
inline constexpr int kButtonSize = 37;

inline constexpr int kOverlayRise = 18;    // overlay top above the panel's bottom
inline constexpr int kOverlayMargin = 8;   // the overlay keeps this much of the panel's width free
// The caption's name is elided to the window's width less what a title bar's
// buttons take, but never narrower than this.
inline constexpr int kCaptionReserve = 80;
inline constexpr int kCaptionMinimum = 200;

// The colour of an active window's border, the status line's background.
inline const QColor kActiveBorder(212, 208, 200);

}  // namespace pxw::metrics
