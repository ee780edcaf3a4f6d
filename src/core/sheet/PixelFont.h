// A small bitmap font for writing entry names into pictures without a
// window system: 5 x 7 pixel capitals, digits and the punctuation file
// names use, each glyph in a 6 x 7 box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pxw {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = 6;

// Whether pixel (x, y) of the glyph for byte c is set; x in 0..4, y in
// 0..6. Small letters use the capitals' glyphs, and bytes outside printable
// ASCII the question mark's.
bool glyphPixel(unsigned char c, int x, int y);

// How many bytes of text fit in width pixels.
std::size_t fittingChars(std::string_view text, int width);

// Writes as much of text as fits in maxWidth pixels with its top left at
// (left, top) into 3-byte pixels at rows (stride bytes a row) of a picture
// width x height, in color (3 bytes in the picture's order); pixels outside
// the picture are skipped.
void drawText(std::string_view text, int left, int top, int maxWidth, const std::uint8_t color[3], std::uint8_t* rows,
              std::ptrdiff_t stride, int width, int height);

}  // namespace pxw
