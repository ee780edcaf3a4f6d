/*
 * Decodes a gigascreen file as two standard screens placed end to end. Each frame goes through the
 * shared attributed-bitmap decoder with one attribute row per 8 pixel rows, and twoFramePicture
 * joins the two frames. The format is offered under the .img extension.
 */
#include "core/formats/Gigascreen.h"

#include "core/formats/AttributedBitmap.h"

#include <algorithm>
#include <array>

namespace pxw {
namespace {

constexpr AttributeLayout kLayout{BitmapOrder::Standard, 8, attributeRowAfterBitmap};

constexpr auto kExtensions = std::to_array<std::string_view>({".img"});

Picture decode(std::span<const std::uint8_t> bytes)
{
    // Bytes past the first 6912 feed the second frame, so a file of one screen or less hands the
    // second decoder an empty span.
    const std::span<const std::uint8_t> second =
        bytes.size() > kScreenBytes ? bytes.subspan(kScreenBytes) : std::span<const std::uint8_t>{};
    Picture picture = twoFramePicture(decodeBitmapFile(bytes, kScreenBytes, kLayout),
                                      decodeBitmapFile(second, kScreenBytes, kLayout));
    // A file under 13824 bytes is flagged cut short, and sourceBytes never counts past the second
    // frame.
    picture.cutShort = bytes.size() < kGigascreenBytes;
    picture.sourceBytes = std::min(bytes.size(), kGigascreenBytes);
    return picture;
}

}  // namespace

const PictureFormat kGigascreenFormat{
    .name = "Gigascreen picture",
    .extensions = kExtensions,
    .mimeType = "image/x-zx-spectrum-gigascreen",
    .fileBytes = kGigascreenBytes,
    .decode = decode,
    .kind = "a gigascreen picture",
};

}  // namespace pxw
