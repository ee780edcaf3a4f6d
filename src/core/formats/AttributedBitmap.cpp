#include "core/formats/AttributedBitmap.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace pxw {
namespace {

constexpr int kWidth = kScreenWidth;
constexpr int kHeight = kScreenHeight;
constexpr int kColumns = kScreenColumns;
constexpr std::size_t kBitmapBytes = kPixelBytes;
constexpr int kBrightEntries = 8;
constexpr int kMostRowsPerAttribute = 8;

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

// Writes the 256 x 192 codes of data through the cell table; returns the
// attribute bits set anywhere (so whether any attribute flashes).
std::uint8_t decodeCodes(const std::uint8_t* data, const AttributeLayout& layout, const CellTable& cells,
                         std::uint8_t* out)
{
    const int height = layout.rowsPerAttribute;
    std::uint8_t seen = 0;
    // A row of cells at a time, so each attribute is looked up once for
    // the pixel rows it colours.
    for (int top = 0; top < kHeight; top += height) {
        std::array<const std::uint8_t*, kMostRowsPerAttribute> bits{};
        for (int line = 0; line < height; ++line)
            bits[static_cast<std::size_t>(line)] = data + bitmapRowOffset(layout.bitmap, top + line);
        const std::uint8_t* attrs = data + layout.attributeRow(top / height);
        std::uint8_t* cellOut = out + static_cast<std::ptrdiff_t>(top) * kWidth;
        for (int c = 0; c < kColumns; ++c, cellOut += 8) {
            seen |= attrs[c];
            const CellCodes& cell = cells[attrs[c]];
            std::uint8_t* row = cellOut;
            for (int line = 0; line < height; ++line, row += kWidth) {
                const std::uint64_t eight =
                    cell.paper ^ (cell.inkDifference & kBitMasks[bits[static_cast<std::size_t>(line)][c]]);
                std::memcpy(row, &eight, sizeof eight);
            }
        }
    }
    return seen;
}

}  // namespace

std::size_t attributeRowAfterBitmap(int r) { return kBitmapBytes + static_cast<std::size_t>(r) * kColumns; }

Picture decodeAttributedBitmap(const std::uint8_t* data, const AttributeLayout& layout)
{
    if (layout.rowsPerAttribute < 1 || layout.rowsPerAttribute > kMostRowsPerAttribute ||
        kHeight % layout.rowsPerAttribute != 0)
        std::abort();  // a layout of the format table, so a programming error
    Picture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    const std::size_t count = static_cast<std::size_t>(kWidth) * kHeight;
    picture.pixels.resize(count);
    const std::uint8_t seen = decodeCodes(data, layout, kSteadyCells, picture.pixels.data());
    if ((seen & kFlashBit) != 0) {
        picture.flashPixels.resize(count);
        decodeCodes(data, layout, kFlashedCells, picture.flashPixels.data());
    }
    return picture;
}

Picture decodeBitmapFile(std::span<const std::uint8_t> bytes, std::size_t size, const AttributeLayout& layout)
{
    std::vector<std::uint8_t> file(std::max(size, kBitmapBytes), kBlankAttribute);
    std::fill_n(file.begin(), kBitmapBytes, std::uint8_t{0});
    const std::size_t have = std::min(bytes.size(), size);
    std::copy_n(bytes.begin(), have, file.begin());
    Picture picture = decodeAttributedBitmap(file.data(), layout);
    picture.cutShort = have < size;
    picture.sourceBytes = have;
    return picture;
}

Picture twoFramePicture(Picture first, Picture second)
{
    first.secondPixels = std::move(second.pixels);
    first.secondFlashPixels = std::move(second.flashPixels);
    return first;
}

}  // namespace pxw
