// The read-outs of the status line, worked out from the picture control's size.
#pragma once

#include <string>

namespace pxw {

struct StatusTexts {
    std::string dx;     // "Dx: " + width
    std::string dy;     // "Dy: " + height
    std::string zoomX;  // "Zx: " + width as a per cent of 256 + "%"
    std::string zoomY;  // "Zy: " + height as a per cent of 192 + "%"
};

// The four status texts for a picture control of width x height pixels; the
// per cent values are truncated toward zero.
StatusTexts statusTexts(int width, int height);

}  // namespace pxw
