#include "core/formats/LinearMulticolour.h"

#include "core/formats/AttributedBitmap.h"

#include <array>

namespace pxw {
namespace {

constexpr AttributeLayout kLayout{BitmapOrder::Linear, 1, attributeRowAfterBitmap};

constexpr std::array<std::string_view, 1> kExtensions{".mc"};

Picture decode(std::span<const std::uint8_t> bytes)
{
    return decodeBitmapFile(bytes, kLinearMulticolourBytes, kLayout);
}

}  // namespace

const PictureFormat kLinearMulticolourFormat{
    "Linear multicolour 8x1 picture", kExtensions, "image/x-zx-spectrum-multicolour",
    kLinearMulticolourBytes,          nullptr,     decode,
    kLinearMulticolourBytes,          false,       "a multicolour picture"};

}  // namespace pxw
