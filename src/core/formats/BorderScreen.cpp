#include "core/formats/BorderScreen.h"

#include "core/formats/BorderedScreen.h"
#include "core/formats/StandardScreen.h"

#include <array>

namespace pxw {
namespace {

static_assert(kBorderScreenBytes == kScreenBytes + kBorderBytes);

// One attribute row for each row of 8 x 8 cells, as in the standard screen.
constexpr AttributeLayout kLayout{BitmapOrder::Standard, 8, attributeRowAfterBitmap};

constexpr std::array<std::string_view, 1> kExtensions{".bsc"};

Picture decode(std::span<const std::uint8_t> bytes)
{
    return decodeBorderedFile(bytes, kBorderScreenBytes, kScreenBytes, kLayout);
}

}  // namespace

const PictureFormat kBorderScreenFormat{"Border screen",    kExtensions, "image/x-zx-spectrum-border",
                                        kBorderScreenBytes, nullptr,     decode,
                                        kBorderScreenBytes, false,       "a border screen"};

}  // namespace pxw
