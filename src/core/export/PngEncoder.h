// PNG encoding through libpng: an indexed-colour file with the picture's
// palette, 4 bits per pixel for 16 entries, 8 for more; and any picture of 3-byte pixels
// (the contact sheet), with an 8-bit palette while it has at most 256
// colours, in truecolour otherwise.
#pragma once

#include "core/export/IndexedPicture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pxw {

// The PNG file of picture: colour type palette, the entries of its palette
// in index order (4 bits per pixel for up to 16, else 8). Throws PlatformError "Cannot encode PNG: <libpng's
// message>" when libpng fails (an empty picture, memory).
std::vector<std::uint8_t> encodePng(const IndexedPicture& picture);

// The most colours the 8-bit palette of encodeRgbPng holds.
inline constexpr std::size_t kMaxPngPaletteEntries = 256;

// The PNG file of a width x height picture of 3-byte pixels (blue, green,
// red) whose rows lie stride bytes apart: colour type palette with 8 bits
// per pixel and the colours in order of first appearance when there are at
// most kMaxPngPaletteEntries, else truecolour with 8 bits per channel. The
// file decodes to exactly those pixels either way. Throws PlatformError
// "Cannot encode PNG: <libpng's message>" as encodePng does.
std::vector<std::uint8_t> encodeRgbPng(int width, int height, const std::uint8_t* pixels, std::ptrdiff_t stride);

}  // namespace pxw
