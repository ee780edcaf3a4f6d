#include "core/formats/BorderScreen.h"

#include "core/formats/BorderedScreen.h"
#include "core/formats/StandardScreen.h"

#include <array>

namespace pxw {
namespace {

static_assert(kBorderScreenBytes == kScreenBytes + kBorderBytes);

// One attribute row for each row of 8 x 8 cells, as in the standard screen.
constexpr AttributeLayout kLayout{BitmapOrder::Standard, 8, attributeRowAfterBitmap};

constexpr auto kExtensions = std::to_array<std::string_view>({".bsc"});

Picture decode(std::span<const std::uint8_t> bytes)
{
    return decodeBorderedFile(bytes, kBorderScreenBytes, kScreenBytes, kLayout);
}

}  // namespace

const PictureFormat kBorderScreenFormat{
    .name = "Border screen",
    .extensions = kExtensions,
    .mimeType = "image/x-zx-spectrum-border",
    .fileBytes = kBorderScreenBytes,
    .decode = decode,
    .kind = "a border screen",
};

}  // namespace pxw
