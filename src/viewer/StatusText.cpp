/*
 * Builds the four read-outs from the control's size; zoom is integer per cent of the screen size,
 * so a width of 300 gives 30000 / 256 = "Zx: 117%".
 */
#include "viewer/StatusText.h"

#include "screen/ScreenData.h"

namespace pxw {

StatusTexts statusTexts(int width, int height)
{
    return {
        "Dx: " + std::to_string(width),
        "Dy: " + std::to_string(height),
        "Zx: " + std::to_string(width * 100 / kScreenWidth) + "%",
        "Zy: " + std::to_string(height * 100 / kScreenHeight) + "%",
    };
}

}  // namespace pxw
