// Sizes and colours of the main window's parts that more than one of its
// source files needs.
#pragma once

#include <QColor>

namespace pxw::metrics {

inline constexpr int kToolBarHeight = 41;
inline constexpr int kStatusLineHeight = 25;
inline constexpr int kButtonSize = 37;

// The client height steps of showing and hiding the bars (one pixel more and
// one less than their heights).
inline constexpr int kToolBarStep = 42;
inline constexpr int kStatusLineStep = 24;
inline constexpr int kOverlayRise = 18;  // overlay top above the panel's bottom

// The colour of an active window's border, the status line's background.
inline const QColor kActiveBorder(212, 208, 200);

}  // namespace pxw::metrics
