// The contact sheet as one picture: every entry's thumbnail with its name
// beneath on a dark background, in the grid of SheetLayout, as the saved
// sheet and the command line's --sheet write it.
#pragma once

#include "core/picture/Picture.h"
#include "core/screen/Palette.h"
#include "core/sheet/SheetLayout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pxw {

class FolderNames;

// The name strip's height in the composed picture: the 7-pixel font with
// room above and below.
inline constexpr int kSheetImageNameHeight = 12;

// The colours of the composed picture (blue, green, red).
inline constexpr std::uint8_t kSheetBackground[3] = {0x20, 0x20, 0x20};
inline constexpr std::uint8_t kSheetNameColor[3] = {0xD0, 0xD0, 0xD0};
inline constexpr std::uint8_t kSheetPlaceholder[3] = {0x50, 0x50, 0x50};
inline constexpr std::uint8_t kSheetPlaceholderMark[3] = {0x30, 0x30, 0xC0};

// The largest picture composeSheet makes, in pixels.
inline constexpr long long kMaxSheetPixels = 1LL << 28;

// A picture of 3-byte pixels (blue, green, red), rows stride bytes apart.
struct SheetPicture {
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    std::vector<std::uint8_t> pixels;
};

// What composeSheet draws for entry index: its name, and whether its
// thumbnail could be drawn into (rows, stride); false draws the placeholder.
struct SheetCellSource {
    std::function<std::string(int index)> name;
    std::function<bool(int index, std::uint8_t* rows, std::ptrdiff_t stride)> drawThumbnail;
};

// The layout of the composed picture for a scale divisor.
SheetLayout sheetImageLayout(int divisor);

// Composes count cells in columns columns (at least one). Throws
// PlatformError "Contact sheet too large" beyond kMaxSheetPixels.
SheetPicture composeSheet(int count, int columns, int divisor, const SheetCellSource& source);

// Draws the placeholder of an entry that could not be read: a dark grey
// box crossed from corner to corner.
void drawPlaceholder(std::uint8_t* rows, std::ptrdiff_t stride, int width, int height);

// The cells of a list of entries: each read (through names), drawn with the
// palette and switches at flash phase 0, and named as the status overlay
// names it.
SheetCellSource entryCells(const std::vector<std::string>& entries, const Palette& palette, DisplayOptions switches,
                           int divisor, const FolderNames* names = nullptr);

// The PNG file of the sheet of entries in columns columns at a scale
// divisor, drawn with the palette and switches: what "Save contact sheet..."
// and pixwell-convert --sheet write. Throws PlatformError "Contact sheet too
// large" as composeSheet does, and as encodeRgbPng does.
std::vector<std::uint8_t> sheetPng(const std::vector<std::string>& entries, const Palette& palette,
                                   DisplayOptions switches, int columns, int divisor,
                                   const FolderNames* names = nullptr);

}  // namespace pxw
