// The read-outs of the status line, worked out from the picture control's size.
#pragma once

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

// The name the overlay shows for an entry: the file-name part of a plain
// entry; for a container entry the container's file name, "/" and the
// stored name (DISK.TRD/SCREEN  ); for an inner entry the file name and
// every label (GAMES.ZIP/03 MANIC.TAP/1 SCREEN); "NO FILE" for an empty entry.
std::string overlayName(std::string_view entry);

// The overlay's text: "File: [" + name + "]  Dx: " + width + "  Dy: " + height.
std::string overlayText(std::string_view entry, int width, int height);

}  // namespace pxw
