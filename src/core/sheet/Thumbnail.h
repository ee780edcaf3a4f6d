// Thumbnails of screens for the contact sheet: the rendered screen sampled
// down by a whole divisor (nearest neighbour, so pixels stay sharp).
#pragma once

#include "core/screen/Palette.h"
#include "core/screen/Renderer.h"
#include "core/screen/ScreenData.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pxw {

class FolderNames;

// A screen as the sheet shows it: read completely, read in part (shown
// without colours as the main window shows it), or failed with the error
// text the user sees.
struct SheetScreen {
    ScreenData data{};
    bool complete = false;
    std::string error;  // empty unless reading failed
};

// Reads the screen an entry names (names as readEntryScreen takes it); a
// failed read gives its error text instead of throwing.
SheetScreen readSheetScreen(const std::string& entry, const FolderNames* names = nullptr);

// The display options a screen is drawn with: those of the switches, with
// colour and brightness off for a screen read in part.
DisplayOptions sheetDisplayOptions(const SheetScreen& screen, DisplayOptions switches);

// Whether any attribute of the screen has its flash bit set.
bool hasFlashingCells(const ScreenData& screen);

// Renders screen scaled down by divisor (1, 2 or 4) into (256 / divisor) x
// (192 / divisor) pixels of 3 bytes (blue, green, red): pixel (x, y) is the
// screen's pixel (x * divisor, y * divisor).
void renderThumbnail(const ScreenData& screen, const Palette& palette, std::uint8_t flashPhase,
                     DisplayOptions options, int divisor, std::uint8_t* rows, std::ptrdiff_t stride);

// The same thumbnail as renderThumbnail, in pixels of one 32-bit word each,
// 0xFFRRGGBB (the form windows paint from without converting), rows
// stride words apart. Only the sampled pixels are decoded.
void renderThumbnail32(const ScreenData& screen, const Palette& palette, std::uint8_t flashPhase,
                       DisplayOptions options, int divisor, std::uint32_t* rows, std::ptrdiff_t stride);

}  // namespace pxw
