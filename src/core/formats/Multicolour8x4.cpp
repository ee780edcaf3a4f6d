#include "core/formats/Multicolour8x4.h"

#include "core/formats/AttributedBitmap.h"

#include <array>

namespace pxw {
namespace {

constexpr AttributeLayout kLayout{BitmapOrder::Standard, 4, attributeRowAfterBitmap};

constexpr std::array<std::string_view, 1> kExtensions{".ifl"};

Picture decode(std::span<const std::uint8_t> bytes) { return decodeBitmapFile(bytes, kMulticolour8x4Bytes, kLayout); }

}  // namespace

const PictureFormat kMulticolour8x4Format{"Multicolour 8x4 picture", kExtensions, "image/x-zx-spectrum-multicolour",
                                          kMulticolour8x4Bytes,      nullptr,     decode,
                                          kMulticolour8x4Bytes,      true,        "a multicolour picture"};

}  // namespace pxw
