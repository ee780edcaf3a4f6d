/*
 * Decodes border screens and border multicolour pictures into a 384 x 304 frame. A copy of the
 * file padded to full length is made first. Its screen part is decoded by decodeAttributedBitmap,
 * and the border is painted from the bytes after screenBytes, row by row, with one pointer carried
 * through every call. The decoded screen is then copied in at (64, 64). When any attribute
 * flashes, a second frame shares the painted border and gets the flashed screen.
 */
#include "core/formats/BorderedScreen.h"

#include "core/formats/StandardScreen.h"

#include <algorithm>
#include <vector>

namespace pxw {
namespace {

constexpr int kPixelsPerBorderByte = 16;
constexpr int kBottom = kScreenTop + kScreenHeight;  // 256
constexpr int kSideBytes = kScreenLeft / kPixelsPerBorderByte;

// (304 - 192) * 384 + 192 * 2 * 64 = 67584 pixels, at 16 per byte, gives the 4224 border bytes.
static_assert(kBorderBytes == static_cast<std::size_t>((kBorderedHeight - kScreenHeight) * kBorderedWidth +
                                                       kScreenHeight * 2 * kScreenLeft) /
                                  kPixelsPerBorderByte);

// Colours count pixels of row from x with the border's bytes from *next on.
void paintBorder(const std::uint8_t*& next, std::uint8_t* row, int x, int count)
{
    // next is shared across calls and advanced one byte per 16 pixels, so the calls must cover the
    // border in file order. count is expected to be a multiple of 16. For example, a byte 0x0A
    // paints 8 pixels in colour 2, then 8 in colour 1.
    for (int end = x + count; x < end; x += kPixelsPerBorderByte, ++next) {
        std::fill_n(row + x, 8, pixelCode(*next & kInkMask, false));
        std::fill_n(row + x + 8, 8, pixelCode((*next >> 3) & kInkMask, false));
    }
}

// Places the screen's codes at (64, 64) of out, a 384 x 304 frame whose
// border is already painted.
void placeScreen(const std::vector<std::uint8_t>& screen, std::vector<std::uint8_t>& out)
{
    for (int y = 0; y < kScreenHeight; ++y)
        std::copy_n(screen.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth, kScreenWidth,
                    out.begin() + static_cast<std::ptrdiff_t>(kScreenTop + y) * kBorderedWidth + kScreenLeft);
}

}  // namespace

Picture decodeBorderedFile(std::span<const std::uint8_t> bytes, std::size_t size, std::size_t screenBytes,
                           const AttributeLayout& layout)
{
    // Zeros cover any bytes the file lacks, and sizing to at least screenBytes plus the border
    // keeps every read in bounds even for a short file.
    std::vector<std::uint8_t> file(std::max(size, screenBytes + kBorderBytes), 0);
    std::fill(file.begin() + static_cast<std::ptrdiff_t>(kPixelBytes),
              file.begin() + static_cast<std::ptrdiff_t>(screenBytes), kBlankAttribute);
    const std::size_t have = std::min(bytes.size(), size);
    std::copy_n(bytes.begin(), have, file.begin());

    const Picture screen = decodeAttributedBitmap(file.data(), layout);
    Picture picture;
    picture.width = kBorderedWidth;
    picture.height = kBorderedHeight;
    picture.pixels.resize(static_cast<std::size_t>(kBorderedWidth) * kBorderedHeight);
    const std::uint8_t* next = file.data() + screenBytes;
    for (int y = 0; y < kBorderedHeight; ++y) {
        std::uint8_t* row = picture.pixels.data() + static_cast<std::ptrdiff_t>(y) * kBorderedWidth;
        // Rows above and below the screen take 24 bytes across the full 384 pixels. The others
        // take 4 bytes on each side of the screen, for x 0..63 and x 320..383.
        if (y < kScreenTop || y >= kBottom) {
            paintBorder(next, row, 0, kBorderedWidth);
        } else {
            paintBorder(next, row, 0, kSideBytes * kPixelsPerBorderByte);
            paintBorder(next, row, kScreenLeft + kScreenWidth, kSideBytes * kPixelsPerBorderByte);
        }
    }
    if (!screen.flashPixels.empty()) {
        // The copy gives the flash frame the same border; its screen area is then overwritten.
        picture.flashPixels = picture.pixels;  // the border does not flash
        placeScreen(screen.flashPixels, picture.flashPixels);
    }
    placeScreen(screen.pixels, picture.pixels);
    picture.cutShort = have < size;
    picture.sourceBytes = have;
    return picture;
}

}  // namespace pxw
