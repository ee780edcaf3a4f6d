#include "core/formats/AttributesOnly.h"

#include "core/formats/AttributedBitmap.h"

#include <algorithm>
#include <array>

namespace pxw {
namespace {

// The checkerboard's rows: ink on odd x in even rows, on even x in odd rows.
constexpr std::uint8_t kEvenRow = 0x55;
constexpr std::uint8_t kOddRow = 0xAA;

// The attributes after a made-up linear bitmap, one row for each row of cells.
constexpr AttributeLayout kLayout{BitmapOrder::Linear, 8, attributeRowAfterBitmap};

constexpr auto kExtensions = std::to_array<std::string_view>({".atr", ".53c"});

Picture decode(std::span<const std::uint8_t> bytes)
{
    std::array<std::uint8_t, kScreenBytes> screen;
    for (int y = 0; y < kScreenHeight; ++y) {
        const auto row = screen.begin() + static_cast<std::ptrdiff_t>(bitmapRowOffset(BitmapOrder::Linear, y));
        std::fill_n(row, kScreenColumns, y % 2 == 0 ? kEvenRow : kOddRow);
    }
    std::fill(screen.begin() + kPixelBytes, screen.end(), kBlankAttribute);
    const std::size_t have = std::min(bytes.size(), kAttributesOnlyBytes);
    std::copy_n(bytes.begin(), have, screen.begin() + kPixelBytes);
    Picture picture = decodeAttributedBitmap(screen.data(), kLayout);
    picture.cutShort = have < kAttributesOnlyBytes;
    picture.sourceBytes = have;
    return picture;
}

}  // namespace

const PictureFormat kAttributesOnlyFormat{
    .name = "Attributes-only picture",
    .extensions = kExtensions,
    .mimeType = "image/x-zx-spectrum-attributes",
    .fileBytes = kAttributesOnlyBytes,
    .decode = decode,
    .kind = "an attributes-only picture",
};

}  // namespace pxw
