// PNG encoding: an indexed-colour file with the picture's palette, 4 bits
// per pixel for 16 entries, 8 for more; and any picture of 3-byte pixels
// (the contact sheet), with an 8-bit palette while it has at most 256
// colours, in truecolour otherwise. The chunks are written here. A whole
// picture's pixel data is deflated in one go by libdeflate; a picture
// written as its rows come (PngImageData) is deflated with zlib a row at a
// time, so it is never whole in memory.
#pragma once

#include "core/export/IndexedPicture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include <zlib.h>

namespace pxw {

// The PNG file of picture: colour type palette, the entries of its palette
// in index order (4 bits per pixel for up to 16, else 8), a row equal to
// the one above filtered Up, deflated by libdeflate, or by zlib at level 9
// when every row comes in a run of at least three equal rows (a picture
// scaled up 3x or more). Throws PlatformError "Cannot encode PNG: <reason>" for an
// empty picture or when memory runs out.
std::vector<std::uint8_t> encodePng(const IndexedPicture& picture);

// The most colours the 8-bit palette of encodeRgbPng holds.
inline constexpr std::size_t kMaxPngPaletteEntries = 256;

// The PNG file of a width x height picture of 3-byte pixels (blue, green,
// red) whose rows lie stride bytes apart: colour type palette with 8 bits
// per pixel and the colours in order of first appearance when there are at
// most kMaxPngPaletteEntries, else truecolour with 8 bits per channel. The
// file decodes to exactly those pixels either way. Deflated by zlib as
// PngImageData does, so a picture encoded whole and one written as its rows
// come are the same bytes. Throws PlatformError "Cannot encode PNG:
// <reason>" as encodePng does.
std::vector<std::uint8_t> encodeRgbPng(int width, int height, const std::uint8_t* pixels, std::ptrdiff_t stride);

// ---------------------------------------------------------------- pieces

// The largest width and height a PNG file may declare.
inline constexpr long long kMaxPngSide = 0x7FFFFFFF;

// PNG's colour types used here.
enum class PngColour : std::uint8_t { Rgb = 2, Indexed = 3 };

// What the IHDR chunk declares.
struct PngFormat {
    int width = 0;
    int height = 0;
    int bitDepth = 8;  // 4 or 8 for a palette, 8 for truecolour
    PngColour colour = PngColour::Indexed;

    // The bytes of one row before filtering.
    std::size_t rowBytes() const;
};

// How rows are filtered: Up for a row equal to the one above (it becomes
// zeros), None for any other. On palette indices the other filters only mix
// unrelated colour numbers: choosing per row by the least sum of absolute
// differences, PNG's usual heuristic, came out larger (bench/convert.sh).
// zlib's level for a streamed picture: its default strategy at level 6
// measured best on Spectrum pictures (run-length matching alone, Z_RLE,
// gives files 1.5 to 2.5 times larger, Huffman coding alone 2.5 to 7 times,
// Z_FILTERED larger than the default).
inline constexpr int kStreamedPngLevel = 6;

// The file's head: the signature, IHDR and, for a palette, PLTE from
// palette (red, green, blue triples, 1 to 256 of them).
std::vector<std::uint8_t> pngHead(const PngFormat& format, std::span<const std::uint8_t> palette);

// The file's end: the IEND chunk.
std::vector<std::uint8_t> pngEnd();

// The IDAT chunks of a picture, made as its rows are given: each row is
// filtered and deflated as it comes, and every full chunk is handed to the
// sink (so only a chunk's worth of compressed data is held). Between the
// head and the end of the file. Throws PlatformError "Cannot encode PNG:
// out of memory" when zlib cannot start.
class PngImageData {
public:
    using Sink = std::function<void(std::span<const std::uint8_t>)>;

    // level: zlib's, 1 to 9.
    PngImageData(const PngFormat& format, Sink sink, int level = kStreamedPngLevel);
    ~PngImageData();
    PngImageData(const PngImageData&) = delete;
    PngImageData& operator=(const PngImageData&) = delete;

    // Adds the next row: format.rowBytes() bytes, pixels packed as the
    // format declares.
    void addRow(const std::uint8_t* row);

    // Ends the compressed stream and hands the last chunk to the sink; rows
    // added after this are ignored.
    void finish();

private:
    void deflateInto(int flush);
    void emitChunk();

    PngFormat format_;
    Sink sink_;
    z_stream zlib_{};
    bool started_ = false;
    bool finished_ = false;
    bool firstRow_ = true;
    std::vector<std::uint8_t> previous_;
    std::vector<std::uint8_t> filtered_;  // filter byte and row
    std::vector<std::uint8_t> chunk_;     // length, "IDAT", data, room for the CRC
};

// Numbers the colours of 3-byte pixels (blue, green, red) in order of first
// appearance, for a palette of at most kMaxPngPaletteEntries.
class PngColourIndex {
public:
    // Writes the palette index of each of the width pixels of row to out;
    // false (out partly written) at a colour beyond the palette's room.
    bool indexRow(const std::uint8_t* row, std::size_t width, std::uint8_t* out);

    // The colours numbered so far, red, green, blue triples in index order.
    const std::vector<std::uint8_t>& palette() const { return colours_; }

private:
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf_;
    std::vector<std::uint8_t> colours_;
    std::uint32_t lastKey_ = 0xFFFFFFFFu;
    std::uint8_t lastIndex_ = 0;
};

// The width pixels of row (blue, green, red) as PNG's red, green, blue.
void bgrToRgb(const std::uint8_t* row, std::size_t width, std::uint8_t* out);

}  // namespace pxw
