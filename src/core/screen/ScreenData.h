// The in-memory Spectrum screen and its address arithmetic.
//
// Layout of the 6912-byte screen memory image:
//   0 .. 6143     pixel bytes, 1 bit per pixel, bit 7 leftmost; the display
//                 falls into three thirds of 64 rows (2048 bytes each); inside
//                 a third the 8 pixel rows of a cell lie 256 bytes apart and
//                 consecutive cell rows 32 bytes apart
//   6144 .. 6911  attributes, one per 8 x 8 cell, 24 rows of 32 cells:
//                 bits 0-2 ink, 3-5 paper, 6 bright, 7 flash
// ScreenData keeps 24 spare bytes after the screen so that a whole Hobeta
// file (17-byte header + 6912) fits before its header is dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pxw {

inline constexpr int kScreenWidth = 256;
inline constexpr int kScreenHeight = 192;
inline constexpr int kScreenColumns = 32;  // pixel bytes per display row
inline constexpr std::size_t kPixelBytes = 6144;
inline constexpr std::size_t kAttributeBytes = 768;
inline constexpr std::size_t kScreenBytes = kPixelBytes + kAttributeBytes;  // 6912
inline constexpr std::size_t kScreenSpareBytes = 24;
inline constexpr std::size_t kScreenDataBytes = kScreenBytes + kScreenSpareBytes;  // 6936

using ScreenData = std::array<std::uint8_t, kScreenDataBytes>;

// Offset of the pixel byte for display row y (0..191) and byte column c (0..31).
constexpr std::size_t pixelOffset(int y, int c)
{
    return static_cast<std::size_t>((y / 64) * 2048 + (y % 8) * 256 + ((y / 8) % 8) * 32 + c);
}

// Offset of the attribute of the cell holding display row y and byte column c.
constexpr std::size_t attributeOffset(int y, int c)
{
    return kPixelBytes + static_cast<std::size_t>((y / 8) * 32 + c);
}

inline constexpr std::uint8_t kInkMask = 0x07;
inline constexpr std::uint8_t kBrightBit = 0x40;
inline constexpr std::uint8_t kFlashBit = 0x80;

constexpr int attributeInk(std::uint8_t a) { return a & kInkMask; }
constexpr int attributePaper(std::uint8_t a) { return (a >> 3) & kInkMask; }

}  // namespace pxw
