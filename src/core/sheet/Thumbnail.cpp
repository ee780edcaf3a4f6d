#include "core/sheet/Thumbnail.h"

#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"

#include <algorithm>
#include <array>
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

namespace {

// The sampled rows of screen at a fixed step, so the inner loop unrolls: each
// pixel byte gives 8 / Step pixels, the paper or ink of its cell.
template <int Step>
void sampleRows(const ScreenData& screen, const std::array<std::array<std::uint32_t, 2>, 256>& cell,
                std::uint32_t* rows, std::ptrdiff_t stride)
{
    for (int y = 0; y < kScreenHeight / Step; ++y) {
        const int sourceY = y * Step;
        const std::uint8_t* pixels = &screen[pixelOffset(sourceY, 0)];
        const std::uint8_t* attrs = &screen[attributeOffset(sourceY, 0)];
        std::uint32_t* out = rows + y * stride;
        for (int c = 0; c < kScreenColumns; ++c, out += 8 / Step) {
            const auto& pair = cell[attrs[c]];
            const unsigned byte = pixels[c];
            for (int k = 0; k < 8 / Step; ++k)
                out[k] = pair[(byte >> (7 - k * Step)) & 1u];
        }
    }
}

}  // namespace

void renderThumbnail32(const ScreenData& screen, const Palette& palette, std::uint8_t flashPhase,
                       DisplayOptions options, int divisor, std::uint32_t* rows, std::ptrdiff_t stride)
{
    std::array<std::uint32_t, kPaletteEntries> colour;
    for (int k = 0; k < kPaletteEntries; ++k) {
        const std::uint8_t* e = &palette[static_cast<std::size_t>(k) * 3];  // blue, green, red
        colour[static_cast<std::size_t>(k)] = 0xFF000000u | std::uint32_t{e[2]} << 16 | std::uint32_t{e[1]} << 8 | e[0];
    }
    // Paper and ink of every attribute value.
    std::array<std::array<std::uint32_t, 2>, 256> cell;
    for (int a = 0; a < 256; ++a) {
        const auto attr = static_cast<std::uint8_t>(a);
        cell[static_cast<std::size_t>(a)] = {
            colour[static_cast<std::size_t>(pixelPaletteIndex(false, attr, flashPhase, options))],
            colour[static_cast<std::size_t>(pixelPaletteIndex(true, attr, flashPhase, options))]};
    }
    switch (divisor) {
    case 2: sampleRows<2>(screen, cell, rows, stride); break;
    case 4: sampleRows<4>(screen, cell, rows, stride); break;
    default: sampleRows<1>(screen, cell, rows, stride); break;
    }
}

}  // namespace pxw
