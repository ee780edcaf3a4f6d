/*
 * Decodes the MultiArtist mixed 8x1 form through decodeMultiArtist. It supplies an attribute
 * offset that gives the middle 16 columns one attribute per pixel row and the outer 16 columns one
 * attribute per 8-row cell.
 */
#include "core/formats/MultiArtist8x1.h"

#include "core/formats/MultiArtist.h"
#include "core/formats/StandardScreen.h"

#include <array>

namespace pxw {
namespace {

constexpr std::size_t kRowAttributes[2] = {12544, 15616};
constexpr std::size_t kCellAttributes[2] = {18688, 19072};
constexpr int kFirstRowColumn = 8;
constexpr int kLastRowColumn = 23;
constexpr int kMixedColumns = 16;  // attributes in each row of either kind

std::size_t attributeAt(int frame, int y, int c)
{
    // Example for frame 0, y=5, c=10: 12544 + 5*16 + 2 = 12626.
    if (c >= kFirstRowColumn && c <= kLastRowColumn)
        return kRowAttributes[frame] + static_cast<std::size_t>(y * kMixedColumns + c - kFirstRowColumn);
    // Outer columns fold into 0..15, with 0..7 unchanged and 24..31 becoming 8..15. Example for
    // frame 1, y=17, c=30: 19072 + 2*16 + 14 = 19118.
    const int at = c < kFirstRowColumn ? c : c - kMixedColumns;
    return kCellAttributes[frame] + static_cast<std::size_t>((y / 8) * kMixedColumns + at);
}

bool recognises(std::span<const std::uint8_t> bytes)
{
    // Recognition requires a height byte of 1 and exactly 19456 bytes.
    return bytes.size() == kMultiArtist8x1Bytes && hasMultiArtistHeader(bytes, 1);
}

Picture decode(std::span<const std::uint8_t> bytes)
{
    return decodeMultiArtist(bytes, kMultiArtist8x1Bytes, attributeAt);
}

constexpr auto kExtensions = std::to_array<std::string_view>({".mg1"});

}  // namespace

const PictureFormat kMultiArtist8x1Format{
    .name = "MultiArtist 8x1 picture",
    .extensions = kExtensions,
    .mimeType = "image/x-zx-spectrum-gigascreen",
    .fileBytes = kMultiArtist8x1Bytes,
    .recognises = recognises,
    .decode = decode,
    .kind = "a MultiArtist picture",
};

}  // namespace pxw
