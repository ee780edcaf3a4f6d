/*
 * Decodes .mc files through the shared attributed-bitmap decoder, expecting 12288 bytes. The
 * bitmap rows lie in display order instead of the standard interleave, and the bitmap is followed
 * by one attribute row for every pixel row.
 */
#include "core/formats/LinearMulticolour.h"

#include "core/formats/AttributedBitmap.h"

#include <array>

namespace pxw {
namespace {

// Linear order together with an attribute height of 1 gives 32 attributes per pixel row after 6144
// bitmap bytes.
constexpr AttributeLayout kLayout{BitmapOrder::Linear, 1, attributeRowAfterBitmap};

constexpr auto kExtensions = std::to_array<std::string_view>({".mc"});

Picture decode(std::span<const std::uint8_t> bytes)
{
    return decodeBitmapFile(bytes, kLinearMulticolourBytes, kLayout);
}

}  // namespace

const PictureFormat kLinearMulticolourFormat{
    .name = "Linear multicolour 8x1 picture",
    .extensions = kExtensions,
    .mimeType = "image/x-zx-spectrum-multicolour",
    .fileBytes = kLinearMulticolourBytes,
    .decode = decode,
    .kind = "a multicolour picture",
};

}  // namespace pxw
