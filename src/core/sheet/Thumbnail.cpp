#include "core/sheet/Thumbnail.h"

#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pxw {

SheetScreen readSheetScreen(const std::string& entry, const FolderNames* names)
{
    SheetScreen s;
    clearScreen(s.data);
    try {
        s.complete = readEntryScreen(entry, s.data, names) >= kScreenBytes;
    } catch (const PlatformError& e) {
        s.error = e.what();
        if (s.error.empty())
            s.error = "Error";
    }
    return s;
}

DisplayOptions sheetDisplayOptions(const SheetScreen& screen, DisplayOptions switches)
{
    if (!screen.complete) {
        switches.color = false;
        switches.brightness = false;
    }
    return switches;
}

bool hasFlashingCells(const ScreenData& screen)
{
    return std::any_of(screen.begin() + kPixelBytes, screen.begin() + kScreenBytes,
                       [](std::uint8_t a) { return (a & kFlashBit) != 0; });
}

void renderThumbnail(const ScreenData& screen, const Palette& palette, std::uint8_t flashPhase,
                     DisplayOptions options, int divisor, std::uint8_t* rows, std::ptrdiff_t stride)
{
    if (divisor <= 1) {
        renderScreen(screen, palette, flashPhase, options, rows, stride);
        return;
    }
    // The renderer is fast enough that rendering all and sampling beats
    // decoding the sampled pixels one by one.
    constexpr std::ptrdiff_t kFullStride = kScreenWidth * 3;
    thread_local std::vector<std::uint8_t> full(static_cast<std::size_t>(kFullStride) * kScreenHeight);
    renderScreen(screen, palette, flashPhase, options, full.data(), kFullStride);
    const int width = kScreenWidth / divisor;
    const int height = kScreenHeight / divisor;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = full.data() + static_cast<std::ptrdiff_t>(y) * divisor * kFullStride;
        std::uint8_t* to = rows + y * stride;
        for (int x = 0; x < width; ++x)
            std::memcpy(to + x * 3, from + x * divisor * 3, 3);
    }
}

}  // namespace pxw
