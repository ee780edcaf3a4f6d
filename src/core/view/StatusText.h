// The read-outs of the status line, worked out from the picture control's size.
#pragma once

#include "core/sources/EntryNames.h"  // overlayText shows overlayName
#include "core/view/Zoom.h"

#include <string>
#include <string_view>

namespace pxw {

struct StatusTexts {
    std::string dx;     // "Dx: " + width
    std::string dy;     // "Dy: " + height
    std::string zoomX;  // "Zx: " + width as a per cent of the picture's width + "%"
    std::string zoomY;  // "Zy: " + height as a per cent of the picture's height + "%"
};

// The four status texts for a picture control of width x height pixels
// showing a picture of the given size; the per cent values are truncated
// toward zero, and defined for any int size.
StatusTexts statusTexts(int width, int height, Size picture);

// The overlay's text in three parts, so that a window can shorten the name
// alone: "File: [", overlayName(entry), "]  Dx: " + width + "  Dy: " + height.
struct OverlayParts {
    std::string before, name, after;
};
OverlayParts overlayParts(std::string_view entry, int width, int height);

// The overlay's text: the three parts joined.
std::string overlayText(std::string_view entry, int width, int height);

}  // namespace pxw
