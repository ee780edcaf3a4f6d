// The contact sheet as one picture: every entry's thumbnail with its name
// beneath on a dark background, in the grid of SheetLayout, as the saved
// sheet and the command line's --sheet write it.
#pragma once

#include "core/picture/Picture.h"
#include "core/screen/Palette.h"
#include "core/sheet/SheetLayout.h"

#include <cstdint>
#include <functional>
#include <span>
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

// The largest picture composeSheet makes in memory, in pixels.
inline constexpr long long kMaxSheetPixels = 1LL << 28;

// The widest sheet writeSheetPng writes, in pixels: it holds one row of
// cells at a time (at 1 x, 32768 pixels wide, about 21 MB), whatever the
// number of rows.
inline constexpr long long kMaxSheetWidth = 32768;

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

// The width and height of the sheet of count cells in columns columns (at
// most count, at least one) at a divisor: one empty cell for no entries.
struct SheetSize {
    long long width = 0;
    long long height = 0;
};
SheetSize sheetImageSize(int count, int columns, int divisor);

// Composes count cells in columns columns (at least one). Throws
// PlatformError "Contact sheet too large" beyond kMaxSheetPixels.
SheetPicture composeSheet(int count, int columns, int divisor, const SheetCellSource& source);

// Draws the cell rows [firstRow, firstRow + band.height / cell height) of the
// sheet composeSheet makes into band, as wide as that sheet: band holds
// exactly those rows of composeSheet's picture.
void composeSheetBand(int count, int columns, int divisor, const SheetCellSource& source, int firstRow,
                      SheetPicture& band);

// Draws the placeholder of an entry that could not be read: a dark grey
// box crossed from corner to corner.
void drawPlaceholder(std::uint8_t* rows, std::ptrdiff_t stride, int width, int height);

// The cells of a list of entries: each read (through names), drawn with the
// palette and switches at flash phase 0, and named as the status overlay
// names it.
SheetCellSource entryCells(const std::vector<std::string>& entries, const Palette& palette, DisplayOptions switches,
                           int divisor, const FolderNames* names = nullptr);

// Writes the PNG file of the sheet of count cells to sink as it is drawn,
// one row of cells at a time, so its memory does not grow with the number of
// entries: the file encodeRgbPng makes of composeSheet's picture, byte for
// byte. The pixel data of a sheet of at most 256 colours waits in an unnamed
// temporary file in spoolFolder (empty: systemTemporaryFolder()) until its
// palette is known; one of more colours is drawn a second time in
// truecolour. Throws PlatformError "Contact sheet too large: W x H pixels
// (at most 32768 x 2147483647)" for a sheet wider than kMaxSheetWidth or
// higher than a PNG may be, what writing the temporary file or sink throws, and as
// PngImageData does.
void writeSheetPng(int count, int columns, int divisor, const SheetCellSource& source,
                   const std::function<void(std::span<const std::uint8_t>)>& sink, const std::string& spoolFolder = {});

// The PNG file of the sheet of entries in columns columns at a scale
// divisor, drawn with the palette and switches: what "Save contact sheet..."
// and pixwell-convert --sheet write (writeSheetPng into memory). Throws as
// writeSheetPng does.
std::vector<std::uint8_t> sheetPng(const std::vector<std::string>& entries, const Palette& palette,
                                   DisplayOptions switches, int columns, int divisor,
                                   const FolderNames* names = nullptr);

}  // namespace pxw
