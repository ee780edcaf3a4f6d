/*
 * Turns the picture control's pixel size into the status-line and overlay strings; overlayText
 * joins overlayParts, so both give the same text.
 */
#include "core/view/StatusText.h"

#include <algorithm>

namespace pxw {

// The per cent values divide by max(full, 1), so a zero or negative picture side divides by 1; a
// 300-pixel-wide control on a 200-pixel-wide picture gives 30000 / 200 = 150%.
StatusTexts statusTexts(int width, int height, Size picture)
{
    // In 64 bits: 100 times a side above 21474836 does not fit an int.
    const auto percent = [](int side, int full) { return std::to_string(side * 100LL / std::max(full, 1)) + "%"; };
    return {
        "Dx: " + std::to_string(width),
        "Dy: " + std::to_string(height),
        "Zx: " + percent(width, picture.width),
        "Zy: " + percent(height, picture.height),
    };
}

OverlayParts overlayParts(std::string_view entry, int width, int height)
{
    return {"File: [", overlayName(entry), "]  Dx: " + std::to_string(width) + "  Dy: " + std::to_string(height)};
}

std::string overlayText(std::string_view entry, int width, int height)
{
    const OverlayParts parts = overlayParts(entry, width, height);
    return parts.before + parts.name + parts.after;
}

}  // namespace pxw
