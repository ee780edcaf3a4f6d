#include "core/formats/BorderMulticolour.h"

#include "core/formats/BorderedScreen.h"
#include "core/formats/StandardScreen.h"

#include <array>

namespace pxw {
namespace {

constexpr std::size_t kScreenPartBytes = kPixelBytes + 2 * kAttributeBytes;  // 7680

static_assert(kBorderMulticolourBytes == kScreenPartBytes + kBorderBytes);

// Attribute row r colours pixel rows 4r .. 4r + 3: the upper half of cell
// row r / 2 from the first table, the lower half from the second.
std::size_t attributeRow(int r)
{
    return (r % 2 == 0 ? kPixelBytes : kScreenBytes) + static_cast<std::size_t>(r / 2) * kScreenColumns;
}

constexpr AttributeLayout kLayout{BitmapOrder::Standard, 4, attributeRow};

constexpr std::array<std::string_view, 1> kExtensions{".bmc4"};

Picture decode(std::span<const std::uint8_t> bytes)
{
    return decodeBorderedFile(bytes, kBorderMulticolourBytes, kScreenPartBytes, kLayout);
}

}  // namespace

const PictureFormat kBorderMulticolourFormat{"Border multicolour picture", kExtensions, "image/x-zx-spectrum-border",
                                             kBorderMulticolourBytes,      nullptr,     decode,
                                             kBorderMulticolourBytes,      false,       "a border multicolour picture"};

}  // namespace pxw
