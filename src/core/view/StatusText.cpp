#include "core/view/StatusText.h"

#include "core/screen/ScreenData.h"
#include "core/sources/Entry.h"
#include "core/sources/InnerEntry.h"

namespace pxw {

StatusTexts statusTexts(int width, int height)
{
    // In 64 bits: 100 times a side above 21474836 does not fit an int.
    const auto percent = [](int side, int full) { return std::to_string(side * 100LL / full) + "%"; };
    return {
        "Dx: " + std::to_string(width),
        "Dy: " + std::to_string(height),
        "Zx: " + percent(width, kScreenWidth),
        "Zy: " + percent(height, kScreenHeight),
    };
}

std::string overlayName(std::string_view entry)
{
    if (entry.empty())
        return "NO FILE";
    // Folders are left out, but a stored name keeps its container's file name
    // so that the overlay still tells which image it came from.
    if (const auto c = parseContainerEntry(entry))
        return std::string(fileNamePart(c->container)) + "/" + c->name;
    if (const auto inner = parseInnerEntry(entry))
        return innerDisplayName(*inner);
    return std::string(fileNamePart(entry));
}

std::string overlayText(std::string_view entry, int width, int height)
{
    return "File: [" + overlayName(entry) + "]  Dx: " + std::to_string(width) + "  Dy: " + std::to_string(height);
}

}  // namespace pxw
