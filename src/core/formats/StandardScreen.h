// The standard Spectrum screen (.scr, .s): the 6912-byte memory image of the
// display, and its pixels-only and shorter forms.
//
// Layout:
//   0 .. 6143     pixel bytes, 1 bit per pixel, bit 7 leftmost; the display
//                 falls into three thirds of 64 rows (2048 bytes each); inside
//                 a third the 8 pixel rows of a cell lie 256 bytes apart and
//                 consecutive cell rows 32 bytes apart
//   6144 .. 6911  attributes, one per 8 x 8 cell, 24 rows of 32 cells:
//                 bits 0-2 ink, 3-5 paper, 6 bright, 7 flash
#pragma once

#include "core/formats/Formats.h"
#include "core/picture/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace pxw {

inline constexpr int kScreenWidth = 256;
inline constexpr int kScreenHeight = 192;
inline constexpr int kScreenColumns = 32;  // pixel bytes per display row
inline constexpr std::size_t kPixelBytes = 6144;
inline constexpr std::size_t kAttributeBytes = 768;
inline constexpr std::size_t kScreenBytes = kPixelBytes + kAttributeBytes;  // 6912

// Offset of the pixel byte for display row y (0..191) and byte column c (0..31).
constexpr std::size_t pixelOffset(int y, int c)
{
    return static_cast<std::size_t>((y / 64) * 2048 + (y % 8) * 256 + ((y / 8) % 8) * 32 + c);
}

// Offset of the attribute of the cell holding display row y and byte column c.
constexpr std::size_t attributeOffset(int y, int c) { return kPixelBytes + static_cast<std::size_t>((y / 8) * 32 + c); }

inline constexpr std::uint8_t kInkMask = 0x07;
inline constexpr std::uint8_t kBrightBit = 0x40;
inline constexpr std::uint8_t kFlashBit = 0x80;
inline constexpr std::uint8_t kBlankAttribute = 7;  // white ink on black paper

constexpr int attributeInk(std::uint8_t a) { return a & kInkMask; }
constexpr int attributePaper(std::uint8_t a) { return (a >> 3) & kInkMask; }

// The picture of a screen: its first 6912 bytes. The bytes a shorter one
// lacks read as a blank screen (pixels 0, attributes 7), and a screen of
// fewer than 6912 bytes (6144 is pixels only) has no colour.
Picture decodeStandardScreen(std::span<const std::uint8_t> bytes);

// A blank screen's picture: black, without colour (what a load shows until
// the screen is read).
Picture blankScreen();

// A file of unknown extension is a standard screen by content when it has
// exactly a screen's size.
extern const PictureFormat kStandardScreenFormat;

}  // namespace pxw
