/*
 * Decodes 8x4 .ifl files through the shared attributed-bitmap decoder, expecting 7680 bytes, with
 * one attribute row per four pixel rows. Of the two .ifl formats, only this one sets
 * recognisedBySize, so a file of exactly 7680 bytes can be claimed by size.
 */
#include "core/formats/Multicolour8x4.h"

#include "core/formats/AttributedBitmap.h"

#include <array>

namespace pxw {
namespace {

constexpr AttributeLayout kLayout{BitmapOrder::Standard, 4, attributeRowAfterBitmap};

constexpr auto kExtensions = std::to_array<std::string_view>({".ifl"});

Picture decode(std::span<const std::uint8_t> bytes) { return decodeBitmapFile(bytes, kMulticolour8x4Bytes, kLayout); }

}  // namespace

const PictureFormat kMulticolour8x4Format{
    .name = "Multicolour 8x4 picture",
    .extensions = kExtensions,
    .mimeType = "image/x-zx-spectrum-multicolour",
    .fileBytes = kMulticolour8x4Bytes,
    .decode = decode,
    .recognisedBySize = true,
    .kind = "a multicolour picture",
};

}  // namespace pxw
