/*
 * Decodes 8x2 .ifl files through the shared attributed-bitmap decoder, expecting 9216 bytes. One
 * attribute row follows the standard bitmap for every two pixel rows. This format shares the .ifl
 * extension with the 8x4 format.
 */
#include "core/formats/Multicolour8x2.h"

#include "core/formats/AttributedBitmap.h"

#include <array>

namespace pxw {
namespace {

constexpr AttributeLayout kLayout{BitmapOrder::Standard, 2, attributeRowAfterBitmap};

constexpr auto kExtensions = std::to_array<std::string_view>({".ifl"});

Picture decode(std::span<const std::uint8_t> bytes) { return decodeBitmapFile(bytes, kMulticolour8x2Bytes, kLayout); }

}  // namespace

const PictureFormat kMulticolour8x2Format{
    .name = "Multicolour 8x2 picture",
    .extensions = kExtensions,
    .mimeType = "image/x-zx-spectrum-multicolour",
    .fileBytes = kMulticolour8x2Bytes,
    .decode = decode,
    .kind = "a multicolour picture",
};

}  // namespace pxw
