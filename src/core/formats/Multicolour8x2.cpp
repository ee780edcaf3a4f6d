#include "core/formats/Multicolour8x2.h"

#include "core/formats/AttributedBitmap.h"

#include <array>

namespace pxw {
namespace {

constexpr AttributeLayout kLayout{BitmapOrder::Standard, 2, attributeRowAfterBitmap};

constexpr std::array<std::string_view, 1> kExtensions{".ifl"};

Picture decode(std::span<const std::uint8_t> bytes) { return decodeBitmapFile(bytes, kMulticolour8x2Bytes, kLayout); }

}  // namespace

const PictureFormat kMulticolour8x2Format{"Multicolour 8x2 picture", kExtensions, "image/x-zx-spectrum-multicolour",
                                          kMulticolour8x2Bytes,      nullptr,     decode,
                                          kMulticolour8x2Bytes,      false,       "a multicolour picture"};

}  // namespace pxw
