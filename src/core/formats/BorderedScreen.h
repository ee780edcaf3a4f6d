// A 256 x 192 screen inside the border the machine draws around it: what
// border screens and border multicolour pictures share. The picture is
// 384 x 304 with the screen at (64, 64); the border's colours follow the
// screen's bytes, one byte for every 16 pixels of border, read row by row
// from the top, left to right, only where a row lies outside the screen:
// bits 0-2 colour the first 8 pixels and bits 3-5 the next 8, in the normal
// (not bright) colours.
//
// Rows 0-63 and 256-303 take 24 bytes each, rows 64-255 four on the left
// and four on the right of the screen: 4224 bytes in all.
#pragma once

#include "core/formats/AttributedBitmap.h"
#include "core/picture/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace pxw {

inline constexpr int kBorderedWidth = 384;
inline constexpr int kBorderedHeight = 304;
inline constexpr int kScreenLeft = 64;
inline constexpr int kScreenTop = 64;
inline constexpr std::size_t kBorderBytes = 4224;

// The picture of a file of exactly size bytes: its first screenBytes a
// 256 x 192 screen as layout places it (the bitmap first), the border's
// bytes after them. Border pixels are paper (the Color switch shows them
// black) and never flash; the screen flashes as its attributes say. A file
// of another size is refused before it comes here; should one come all the
// same, the bytes it lacks read as blank (pixels 0, attributes white on
// black, border black) and it is cut short.
Picture decodeBorderedFile(std::span<const std::uint8_t> bytes, std::size_t size, std::size_t screenBytes,
                           const AttributeLayout& layout);

}  // namespace pxw
