/*
 * Decodes a standard screen by padding the input into a full 6912-byte buffer and running the
 * shared attributed-bitmap decoder over it. Flags then record colour, shortness and the bytes
 * used. blankScreen is the empty-input case, and content recognition accepts only the exact screen
 * size.
 */
#include "core/formats/StandardScreen.h"

#include "core/formats/AttributedBitmap.h"

#include <algorithm>
#include <array>

namespace pxw {
namespace {

static_assert(kScreenWidth == kScreenColumns * 8);

// One attribute row for each row of 8 x 8 cells.
constexpr AttributeLayout kLayout{BitmapOrder::Standard, 8, attributeRowAfterBitmap};

constexpr auto kExtensions = std::to_array<std::string_view>({".scr", ".s"});

bool hasScreenSize(std::span<const std::uint8_t> bytes) { return bytes.size() == kScreenBytes; }

}  // namespace

Picture decodeStandardScreen(std::span<const std::uint8_t> bytes)
{
    std::array<std::uint8_t, kScreenBytes> screen;
    // Missing pixels read as 0 and missing attributes as 7, so a pixels-only 6144-byte file shows
    // white ink on black paper.
    std::fill_n(screen.begin(), kPixelBytes, std::uint8_t{0});
    std::fill(screen.begin() + kPixelBytes, screen.end(), kBlankAttribute);
    std::copy_n(bytes.begin(), std::min(bytes.size(), kScreenBytes), screen.begin());

    Picture picture = decodeAttributedBitmap(screen.data(), kLayout);
    picture.hasColour = bytes.size() >= kScreenBytes;
    // Only input under 6144 bytes is cut short. A file of 6144 to 6911 bytes counts as complete
    // pixels without colour.
    picture.cutShort = bytes.size() < kPixelBytes;
    picture.sourceBytes = std::min(bytes.size(), kScreenBytes);
    return picture;
}

Picture blankScreen() { return decodeStandardScreen({}); }

const PictureFormat kStandardScreenFormat{
    .name = "Spectrum screen",
    .extensions = kExtensions,
    .mimeType = "image/x-zx-spectrum-screen",
    .fileBytes = kScreenBytes,
    .anySize = true,
    .recognises = hasScreenSize,
    .decode = decodeStandardScreen,
};

}  // namespace pxw
