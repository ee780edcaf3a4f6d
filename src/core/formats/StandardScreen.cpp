#include "core/formats/StandardScreen.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pxw {
namespace {

constexpr int kBrightEntries = 8;

// Per pixel byte, eight mask bytes: 0xFF for a set bit, 0x00 for a clear one.
constexpr std::array<std::uint64_t, 256> makeBitMasks()
{
    std::array<std::uint64_t, 256> masks{};
    for (int b = 0; b < 256; ++b) {
        std::uint64_t m = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (b & (0x80 >> bit))
                m |= std::uint64_t{0xFF} << (8 * bit);  // byte order in memory: leftmost pixel first
        }
        masks[static_cast<std::size_t>(b)] = m;
    }
    return masks;
}

constexpr std::array<std::uint64_t, 256> kBitMasks = makeBitMasks();
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// The codes of a cell's ink and paper pixels, in the flash phase given.
struct CellCodes {
    std::uint64_t ink;
    std::uint64_t paper;
};

CellCodes cellCodes(std::uint8_t attr, bool exchanged)
{
    const int bright = (attr & kBrightBit) != 0 ? kBrightEntries : 0;
    const int ink = attributeInk(attr) + bright;
    const int paper = attributePaper(attr) + bright;
    // A set pixel stays ink for the Color switch; flashing only exchanges
    // the colours it shows.
    return {pixelCode(exchanged ? paper : ink, true) * kEveryByte,
            pixelCode(exchanged ? ink : paper, false) * kEveryByte};
}

// Writes the 256 x 192 codes of screen, with ink and paper exchanged in
// flashing cells when exchanged.
void decodeCodes(const std::uint8_t* screen, bool exchanged, std::uint8_t* out)
{
    for (int y = 0; y < kScreenHeight; ++y) {
        const std::uint8_t* bits = screen + pixelOffset(y, 0);
        const std::uint8_t* attrs = screen + attributeOffset(y, 0);
        for (int c = 0; c < kScreenColumns; ++c, out += 8) {
            const std::uint8_t attr = attrs[c];
            const CellCodes cell = cellCodes(attr, exchanged && (attr & kFlashBit) != 0);
            const std::uint64_t eight = cell.paper ^ ((cell.paper ^ cell.ink) & kBitMasks[bits[c]]);
            std::memcpy(out, &eight, sizeof eight);
        }
    }
}

static_assert(kScreenWidth == kScreenColumns * 8);

constexpr std::array<std::string_view, 2> kExtensions{".scr", ".s"};

bool hasScreenSize(std::span<const std::uint8_t> bytes) { return bytes.size() == kScreenBytes; }

}  // namespace

Picture decodeStandardScreen(std::span<const std::uint8_t> bytes)
{
    std::array<std::uint8_t, kScreenBytes> screen;
    std::fill_n(screen.begin(), kPixelBytes, std::uint8_t{0});
    std::fill(screen.begin() + kPixelBytes, screen.end(), kBlankAttribute);
    std::copy_n(bytes.begin(), std::min(bytes.size(), kScreenBytes), screen.begin());

    Picture picture;
    picture.width = kScreenWidth;
    picture.height = kScreenHeight;
    picture.hasColour = bytes.size() >= kScreenBytes;
    picture.cutShort = bytes.size() < kPixelBytes;
    picture.sourceBytes = std::min(bytes.size(), kScreenBytes);
    const std::size_t count = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
    picture.pixels.resize(count);
    decodeCodes(screen.data(), false, picture.pixels.data());
    const bool anyFlash =
        std::any_of(screen.begin() + kPixelBytes, screen.end(), [](std::uint8_t a) { return (a & kFlashBit) != 0; });
    if (anyFlash) {
        picture.flashPixels.resize(count);
        decodeCodes(screen.data(), true, picture.flashPixels.data());
    }
    return picture;
}

Picture blankScreen() { return decodeStandardScreen({}); }

const PictureFormat kStandardScreenFormat{"Spectrum screen", kExtensions,   "image/x-zx-spectrum-screen",
                                          kScreenBytes,      hasScreenSize, decodeStandardScreen};

}  // namespace pxw
