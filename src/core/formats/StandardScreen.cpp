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

// Eight copies of the codes of a cell's paper pixels, and the difference
// to its ink's (paper ^ ink), for every attribute value.
struct CellCodes {
    std::uint64_t paper;
    std::uint64_t inkDifference;
};
using CellTable = std::array<CellCodes, 256>;

// The cell codes of every attribute, with ink and paper exchanged in flashing
// cells when exchanged: the colours of flash phase 1.
constexpr CellTable makeCellTable(bool exchanged)
{
    CellTable table{};
    for (int a = 0; a < 256; ++a) {
        const auto attr = static_cast<std::uint8_t>(a);
        const int bright = (attr & kBrightBit) != 0 ? kBrightEntries : 0;
        const bool swap = exchanged && (attr & kFlashBit) != 0;
        const int ink = attributeInk(attr) + bright;
        const int paper = attributePaper(attr) + bright;
        // A set pixel stays ink for the Color switch; flashing only exchanges
        // the colours it shows.
        const std::uint64_t inkCodes = pixelCode(swap ? paper : ink, true) * kEveryByte;
        const std::uint64_t paperCodes = pixelCode(swap ? ink : paper, false) * kEveryByte;
        table[static_cast<std::size_t>(a)] = {paperCodes, paperCodes ^ inkCodes};
    }
    return table;
}

constexpr CellTable kSteadyCells = makeCellTable(false);
constexpr CellTable kFlashedCells = makeCellTable(true);

// Writes the 256 x 192 codes of screen through the cell table.
void decodeCodes(const std::uint8_t* screen, const CellTable& cells, std::uint8_t* out)
{
    // Cell by cell, so each attribute is looked up once for its 8 rows.
    for (int cellRow = 0; cellRow < kScreenHeight / 8; ++cellRow) {
        const int top = cellRow * 8;
        const std::uint8_t* bits = screen + pixelOffset(top, 0);
        const std::uint8_t* attrs = screen + attributeOffset(top, 0);
        std::uint8_t* cellOut = out + static_cast<std::ptrdiff_t>(top) * kScreenWidth;
        for (int c = 0; c < kScreenColumns; ++c, cellOut += 8) {
            const CellCodes& cell = cells[attrs[c]];
            std::uint8_t* row = cellOut;
            for (int line = 0; line < 8; ++line, row += kScreenWidth) {
                const std::uint64_t eight = cell.paper ^ (cell.inkDifference & kBitMasks[bits[line * 256 + c]]);
                std::memcpy(row, &eight, sizeof eight);
            }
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
    decodeCodes(screen.data(), kSteadyCells, picture.pixels.data());
    const bool anyFlash =
        std::any_of(screen.begin() + kPixelBytes, screen.end(), [](std::uint8_t a) { return (a & kFlashBit) != 0; });
    if (anyFlash) {
        picture.flashPixels.resize(count);
        decodeCodes(screen.data(), kFlashedCells, picture.flashPixels.data());
    }
    return picture;
}

Picture blankScreen() { return decodeStandardScreen({}); }

const PictureFormat kStandardScreenFormat{"Spectrum screen", kExtensions,   "image/x-zx-spectrum-screen",
                                          kScreenBytes,      hasScreenSize, decodeStandardScreen};

}  // namespace pxw
