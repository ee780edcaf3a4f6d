/*
 * Decodes .mlt files through the shared attributed-bitmap decoder, expecting 12288 bytes. The
 * standard bitmap order is followed by one attribute row for every pixel row. No content test is
 * set for this format; only decode is given.
 */
#include "core/formats/Multicolour8x1.h"

#include "core/formats/AttributedBitmap.h"

#include <array>

namespace pxw {
namespace {

constexpr AttributeLayout kLayout{BitmapOrder::Standard, 1, attributeRowAfterBitmap};

constexpr auto kExtensions = std::to_array<std::string_view>({".mlt"});

Picture decode(std::span<const std::uint8_t> bytes) { return decodeBitmapFile(bytes, kMulticolour8x1Bytes, kLayout); }

}  // namespace

const PictureFormat kMulticolour8x1Format{
    .name = "Multicolour 8x1 picture",
    .extensions = kExtensions,
    .mimeType = "image/x-zx-spectrum-multicolour",
    .fileBytes = kMulticolour8x1Bytes,
    .decode = decode,
    .kind = "a multicolour picture",
};

}  // namespace pxw
