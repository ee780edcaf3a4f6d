#include "core/formats/Gigascreen.h"

#include "core/formats/AttributedBitmap.h"

#include <algorithm>
#include <array>

namespace pxw {
namespace {

constexpr AttributeLayout kLayout{BitmapOrder::Standard, 8, attributeRowAfterBitmap};

constexpr std::array<std::string_view, 1> kExtensions{".img"};

Picture decode(std::span<const std::uint8_t> bytes)
{
    const std::span<const std::uint8_t> second = bytes.size() > kScreenBytes ? bytes.subspan(kScreenBytes)
                                                                             : std::span<const std::uint8_t>{};
    Picture picture = twoFramePicture(decodeBitmapFile(bytes, kScreenBytes, kLayout),
                                      decodeBitmapFile(second, kScreenBytes, kLayout));
    picture.cutShort = bytes.size() < kGigascreenBytes;
    picture.sourceBytes = std::min(bytes.size(), kGigascreenBytes);
    return picture;
}

}  // namespace

const PictureFormat kGigascreenFormat{"Gigascreen picture", kExtensions, "image/x-zx-spectrum-gigascreen",
                                      kGigascreenBytes,     nullptr,     decode,
                                      kGigascreenBytes,     false,       "a gigascreen picture"};

}  // namespace pxw
