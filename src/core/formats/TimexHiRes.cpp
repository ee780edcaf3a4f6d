/*
 * Decodes a Timex hi-res file into a 512 x 384 picture with fixed colours. The input is first
 * copied into a full-size buffer, and the colour byte gives a two-entry table of pixel codes. Each
 * of the 192 source rows then interleaves byte columns from the two bitmaps and is written to two
 * picture rows.
 */
#include "core/formats/TimexHiRes.h"

#include "core/formats/StandardScreen.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pxw {
namespace {

// The colour byte sits right after both 6144-byte bitmaps.
constexpr std::size_t kColourByte = 2 * kPixelBytes;  // 12288
constexpr int kBrightEntries = 8;
constexpr std::uint8_t kBlankColours = kBlankAttribute << 3;  // white ink, black paper

Picture decode(std::span<const std::uint8_t> bytes)
{
    // Missing bitmap bytes stay 0, so they read as paper, and a missing colour byte keeps
    // kBlankColours; copy_n then overwrites only the bytes the file has.
    std::vector<std::uint8_t> file(kTimexHiResBytes, 0);
    file[kColourByte] = kBlankColours;
    const std::size_t have = std::min(bytes.size(), kTimexHiResBytes);
    std::copy_n(bytes.begin(), have, file.begin());

    // Both indices land in the bright half of the palette: ink bits of 2 give ink entry 10 and, by
    // the header's 7 - ink rule, paper entry 13.
    const int ink = ((file[kColourByte] >> 3) & kInkMask) + kBrightEntries;
    const int paper = (kInkMask - ((file[kColourByte] >> 3) & kInkMask)) + kBrightEntries;
    // Indexed by a pixel's bit: 0 picks paper, 1 picks ink.
    const std::array<std::uint8_t, 2> codes{pixelCode(paper, false), pixelCode(ink, true)};

    Picture picture;
    picture.width = kTimexHiResWidth;
    picture.height = kTimexHiResHeight;
    picture.pixels.resize(static_cast<std::size_t>(kTimexHiResWidth) * kTimexHiResHeight);
    picture.fixedColours = true;
    picture.cutShort = have < kTimexHiResBytes;
    picture.sourceBytes = have;
    const auto width = static_cast<std::ptrdiff_t>(kTimexHiResWidth);
    for (int y = 0; y < kScreenHeight; ++y) {
        // Source row y fills picture rows 2y and 2y + 1.
        std::uint8_t* row = picture.pixels.data() + 2 * y * width;
        for (int column = 0; column < 2 * kScreenColumns; ++column) {
            // Even byte columns from the first bitmap, odd ones from the second.
            const std::uint8_t bits = file[(column % 2 == 0 ? 0 : kPixelBytes) + pixelOffset(y, column / 2)];
            // Bit 7 is the leftmost pixel of the byte.
            for (int bit = 0; bit < 8; ++bit)
                row[column * 8 + bit] = codes[(bits >> (7 - bit)) & 1];
        }
        std::copy_n(row, width, row + width);  // each row shows twice
    }
    return picture;
}

}  // namespace

// No extension of its own: it is a screen file, known by its size.
const PictureFormat kTimexHiResFormat{
    .name = "Timex hi-res picture",
    .mimeType = "image/x-zx-spectrum-screen",
    .fileBytes = kTimexHiResBytes,
    .decode = decode,
    .recognisedBySize = true,
    .kind = "a Timex hi-res picture",
};

}  // namespace pxw
