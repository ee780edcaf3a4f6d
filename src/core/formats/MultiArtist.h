// MultiArtist pictures (.mg1, .mg2, .mg4, .mg8): two-frame (gigascreen)
// pictures whose frames have attributes for every 1, 2, 4 or 8 pixel rows,
// after a 256-byte header.
//
// Layout of .mg2 / .mg4 / .mg8, k = 1, 2, 3 (18688, 15616, 14080 bytes):
//   0 .. 2          "MGH"
//   3               1
//   4               the attribute height: 2, 4 or 8 (2^k)
//   256             frame 1's bitmap, the standard screen's (6144 bytes)
//   6400            frame 2's bitmap
//   12544           frame 1's attributes: pixel row y, column c at
//                   12544 + (y >> k) * 32 + c
//   12544 + (6144 >> k)   frame 2's attributes, likewise
// (.mg1, whose attributes differ between columns: MultiArtist8x1.h)
#pragma once

#include "core/formats/Formats.h"
#include "core/picture/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace pxw {

inline constexpr std::size_t kMultiArtistFirstBitmap = 256;
inline constexpr std::size_t kMultiArtistSecondBitmap = 6400;
inline constexpr std::size_t kMultiArtistAttributes = 12544;

// The size of a file of attributes every 2^k pixel rows, k = 1, 2, 3.
constexpr std::size_t multiArtistBytes(int k)
{
    return kMultiArtistAttributes + 2 * (std::size_t{6144} >> k);
}

// True when bytes begin with the header of a picture of attributeHeight.
bool hasMultiArtistHeader(std::span<const std::uint8_t> bytes, int attributeHeight);

// The two-frame picture of a file of size bytes whose frame (0 or 1) has
// the attribute of pixel row y and column c at attributeAt(frame, y, c).
// Bytes a shorter file lacks read as blank (pixels 0, attributes white on
// black) and it is cut short.
Picture decodeMultiArtist(std::span<const std::uint8_t> bytes, std::size_t size,
                          std::size_t (*attributeAt)(int frame, int y, int c));

extern const PictureFormat kMultiArtist8x2Format;
extern const PictureFormat kMultiArtist8x4Format;
extern const PictureFormat kMultiArtist8x8Format;

}  // namespace pxw
