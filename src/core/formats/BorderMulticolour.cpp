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

constexpr auto kExtensions = std::to_array<std::string_view>({".bmc4"});

Picture decode(std::span<const std::uint8_t> bytes)
{
    return decodeBorderedFile(bytes, kBorderMulticolourBytes, kScreenPartBytes, kLayout);
}

}  // namespace

const PictureFormat kBorderMulticolourFormat{
    .name = "Border multicolour picture",
    .extensions = kExtensions,
    .mimeType = "image/x-zx-spectrum-border",
    .fileBytes = kBorderMulticolourBytes,
    .decode = decode,
    .kind = "a border multicolour picture",
};

}  // namespace pxw
