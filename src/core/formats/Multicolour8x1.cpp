#include "core/formats/Multicolour8x1.h"

#include "core/formats/AttributedBitmap.h"

#include <array>

namespace pxw {
namespace {

constexpr AttributeLayout kLayout{BitmapOrder::Standard, 1, attributeRowAfterBitmap};

constexpr std::array<std::string_view, 1> kExtensions{".mlt"};

Picture decode(std::span<const std::uint8_t> bytes) { return decodeBitmapFile(bytes, kMulticolour8x1Bytes, kLayout); }

}  // namespace

const PictureFormat kMulticolour8x1Format{"Multicolour 8x1 picture", kExtensions, "image/x-zx-spectrum-multicolour",
                                          kMulticolour8x1Bytes,      nullptr,     decode,
                                          kMulticolour8x1Bytes,      false,       "a multicolour picture"};

}  // namespace pxw
