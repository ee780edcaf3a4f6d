#include "core/export/PngEncoder.h"

#include "core/platform/PlatformError.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

namespace pxw {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Compressed bytes per IDAT chunk: most screens fit one, and a streamed
// picture holds no more than this of its output at a time.
constexpr std::size_t kChunkData = 64 * 1024;
constexpr std::size_t kChunkHeader = 8;  // length and type
constexpr std::size_t kChunkCrc = 4;

constexpr int kDeepestLevel = 9;
// libdeflate's level for whole pictures: on Spectrum screens at 1x its
// files come out a little smaller than zlib's level 9 at a quarter of the
// time of zlib's level 6 (bench/convert.sh). Levels 1 to 4 are faster still
// but larger than other tools' files.
constexpr int kLibdeflateLevel = 6;
constexpr int kZlibWindowBits = 15;
constexpr int kZlibMemLevel = 8;

// PNG's row filters (the byte before each row).
enum Filter : std::uint8_t { kNone = 0, kUp = 2 };

void putU32(std::uint8_t* at, std::uint32_t v)
{
    at[0] = static_cast<std::uint8_t>(v >> 24);
    at[1] = static_cast<std::uint8_t>(v >> 16);
    at[2] = static_cast<std::uint8_t>(v >> 8);
    at[3] = static_cast<std::uint8_t>(v);
}

// Appends a chunk of type with data, its length before and CRC after.
void appendChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data)
{
    const std::size_t at = out.size();
    out.resize(at + kChunkHeader + data.size() + kChunkCrc);
    std::uint8_t* p = out.data() + at;
    putU32(p, static_cast<std::uint32_t>(data.size()));
    std::memcpy(p + 4, type, 4);
    if (!data.empty())
        std::memcpy(p + kChunkHeader, data.data(), data.size());
    const auto crc = crc32(0, p + 4, static_cast<uInt>(4 + data.size()));
    putU32(p + kChunkHeader + data.size(), static_cast<std::uint32_t>(crc));
}

[[noreturn]] void failEncode(const std::string& reason) { throw PlatformError("Cannot encode PNG: " + reason); }

// Writes row to out filtered Up when it equals above (all zeros), else
// None; above is null for the first row. Up turns a repeated row (every row
// of a picture scaled up but each first) into zeros; on palette indices any
// other filter only mixes unrelated colour numbers.
void filterRepeatsUp(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, std::uint8_t* out)
{
    if (above != nullptr && std::memcmp(row, above, n) == 0) {
        out[0] = kUp;
        std::memset(out + 1, 0, n);
    } else {
        out[0] = kNone;
        std::memcpy(out + 1, row, n);
    }
}

}  // namespace

std::size_t PngFormat::rowBytes() const
{
    const std::size_t samples = colour == PngColour::Rgb ? 3 : 1;
    return (static_cast<std::size_t>(std::max(width, 0)) * samples * static_cast<std::size_t>(bitDepth) + 7) / 8;
}

std::vector<std::uint8_t> pngHead(const PngFormat& format, std::span<const std::uint8_t> palette)
{
    if (format.width <= 0 || format.height <= 0)
        failEncode("the picture is empty");
    std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
    std::uint8_t header[13];
    putU32(header, static_cast<std::uint32_t>(format.width));
    putU32(header + 4, static_cast<std::uint32_t>(format.height));
    header[8] = static_cast<std::uint8_t>(format.bitDepth);
    header[9] = static_cast<std::uint8_t>(format.colour);
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering, a filter byte per row
    header[12] = 0;  // not interlaced
    appendChunk(out, "IHDR", header);
    if (format.colour == PngColour::Indexed) {
        if (palette.empty() || palette.size() % 3 != 0 || palette.size() > 3 * kMaxPngPaletteEntries)
            failEncode("the picture has no palette");
        appendChunk(out, "PLTE", palette);
    }
    return out;
}

std::vector<std::uint8_t> pngEnd()
{
    std::vector<std::uint8_t> out;
    appendChunk(out, "IEND", {});
    return out;
}

PngImageData::PngImageData(const PngFormat& format, Sink sink, int level) : format_(format), sink_(std::move(sink))
{
    const std::size_t n = format_.rowBytes();
    previous_.assign(n, 0);
    filtered_.resize(n + 1);
    chunk_.resize(kChunkHeader + kChunkData + kChunkCrc);
    if (deflateInit2(&zlib_, level, Z_DEFLATED, kZlibWindowBits, kZlibMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        failEncode("out of memory");
    started_ = true;
    zlib_.next_out = chunk_.data() + kChunkHeader;
    zlib_.avail_out = static_cast<uInt>(kChunkData);
}

PngImageData::~PngImageData()
{
    if (started_)
        deflateEnd(&zlib_);
}

void PngImageData::addRow(const std::uint8_t* row)
{
    if (finished_)
        return;
    const std::size_t n = format_.rowBytes();
    filterRepeatsUp(row, firstRow_ ? nullptr : previous_.data(), n, filtered_.data());
    std::memcpy(previous_.data(), row, n);
    firstRow_ = false;
    zlib_.next_in = filtered_.data();
    zlib_.avail_in = static_cast<uInt>(n + 1);
    deflateInto(Z_NO_FLUSH);
}

void PngImageData::finish()
{
    if (finished_)
        return;
    finished_ = true;
    zlib_.next_in = nullptr;
    zlib_.avail_in = 0;
    deflateInto(Z_FINISH);
    if (zlib_.avail_out != kChunkData)
        emitChunk();
}

void PngImageData::deflateInto(int flush)
{
    for (;;) {
        const int result = deflate(&zlib_, flush);
        if (result == Z_STREAM_ERROR)
            failEncode("zlib failed");
        if (zlib_.avail_out == 0) {
            emitChunk();
            continue;
        }
        if (flush == Z_FINISH ? result == Z_STREAM_END : zlib_.avail_in == 0)
            return;
    }
}

void PngImageData::emitChunk()
{
    const std::size_t length = kChunkData - zlib_.avail_out;
    std::uint8_t* p = chunk_.data();
    putU32(p, static_cast<std::uint32_t>(length));
    std::memcpy(p + 4, "IDAT", 4);
    putU32(p + kChunkHeader + length, static_cast<std::uint32_t>(crc32(0, p + 4, static_cast<uInt>(4 + length))));
    sink_(std::span<const std::uint8_t>(p, kChunkHeader + length + kChunkCrc));
    zlib_.next_out = chunk_.data() + kChunkHeader;
    zlib_.avail_out = static_cast<uInt>(kChunkData);
}

namespace {

// How a whole picture is deflated.
enum class WholeDeflate {
    Streamed,  // zlib a row at a time, as PngImageData: the same bytes as a picture written as its rows come
    Deepest,   // zlib's level 9, a row at a time
    Libdeflate,
};

// How a palette picture's rows (rowBytes each, one after another) are
// deflated: by libdeflate, unless every row comes in a run of at least three
// equal rows, as in a picture scaled up 3x or more. All but the first row of
// a run are filtered to zeros and cost next to nothing, and the pixels
// repeated along the others are found best by zlib's longest match chains:
// a 3x screen comes out 5 % smaller than at libdeflate's level 9 and 10 %
// smaller than at libdeflate's level 6. (A picture at 1x whose rows merely
// often repeat, as in flat art, gains nothing from zlib's level 9 and takes
// libdeflate's speed.)
WholeDeflate deflaterFor(const std::uint8_t* rows, std::size_t rowBytes, std::size_t height)
{
    constexpr std::size_t kShortestRun = 3;
    std::size_t run = 1;
    for (std::size_t y = 1; y <= height; ++y) {
        if (y < height && std::memcmp(rows + y * rowBytes, rows + (y - 1) * rowBytes, rowBytes) == 0) {
            ++run;
            continue;
        }
        if (run < kShortestRun)
            return WholeDeflate::Libdeflate;
        run = 1;
    }
    return WholeDeflate::Deepest;
}

// This thread's libdeflate compressor, made once: making one costs more
// than compressing a screen.
libdeflate_compressor* wholePictureCompressor()
{
    struct Owned {
        libdeflate_compressor* compressor = libdeflate_alloc_compressor(kLibdeflateLevel);
        ~Owned() { libdeflate_free_compressor(compressor); }
    };
    thread_local Owned owned;
    if (owned.compressor == nullptr)
        failEncode("out of memory");
    return owned.compressor;
}

// Appends the IDAT chunks of the rows (stride bytes apart), filtered and
// deflated in one go by libdeflate, in chunks of at most kChunkData bytes as
// a streamed picture's.
void appendWholeImageData(std::vector<std::uint8_t>& out, const PngFormat& format, const std::uint8_t* rows,
                          std::size_t stride)
{
    const std::size_t n = format.rowBytes();
    const auto height = static_cast<std::size_t>(format.height);
    std::vector<std::uint8_t> filtered((n + 1) * height);
    for (std::size_t y = 0; y < height; ++y)
        filterRepeatsUp(rows + y * stride, y == 0 ? nullptr : rows + (y - 1) * stride, n,
                        filtered.data() + y * (n + 1));

    libdeflate_compressor* compressor = wholePictureCompressor();
    std::vector<std::uint8_t> compressed(libdeflate_zlib_compress_bound(compressor, filtered.size()));
    const std::size_t length =
        libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(), compressed.data(), compressed.size());
    if (length == 0)
        failEncode("the picture is too large");
    for (std::size_t at = 0; at < length; at += kChunkData)
        appendChunk(out, "IDAT",
                    std::span<const std::uint8_t>(compressed).subspan(at, std::min(kChunkData, length - at)));
}

// A whole picture's file from rows stride bytes apart.
std::vector<std::uint8_t> encodeWhole(const PngFormat& format, std::span<const std::uint8_t> palette,
                                      const std::uint8_t* rows, std::size_t stride, WholeDeflate deflater)
{
    std::vector<std::uint8_t> out = pngHead(format, palette);
    if (deflater == WholeDeflate::Libdeflate) {
        appendWholeImageData(out, format, rows, stride);
    } else {
        PngImageData data(
            format, [&out](std::span<const std::uint8_t> chunk) { out.insert(out.end(), chunk.begin(), chunk.end()); },
            deflater == WholeDeflate::Deepest ? kDeepestLevel : kStreamedPngLevel);
        for (int y = 0; y < format.height; ++y)
            data.addRow(rows + static_cast<std::size_t>(y) * stride);
        data.finish();
    }
    const std::vector<std::uint8_t> end = pngEnd();
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

// A 3-byte pixel (blue, green, red) as one number, for lookups.
std::uint32_t colourKey(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const IndexedPicture& picture)
{
    const bool sized = picture.width > 0 && picture.height > 0 &&
                       picture.indices.size() == static_cast<std::size_t>(picture.width) * picture.height;
    if (!sized)
        failEncode("the picture is empty");

    const std::size_t entries = std::min(picture.entries(), kMaxPngPaletteEntries);
    if (entries == 0)
        failEncode("the picture has no palette");
    std::vector<std::uint8_t> colours(3 * entries);
    // The palette holds blue, green, red; PNG wants red first.
    for (std::size_t k = 0; k < entries; ++k) {
        colours[3 * k + 0] = picture.palette[3 * k + 2];
        colours[3 * k + 1] = picture.palette[3 * k + 1];
        colours[3 * k + 2] = picture.palette[3 * k + 0];
    }
    const std::size_t width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    if (entries > kPaletteEntries) {
        // More than 16 colours (blended or a picture's own): a byte a pixel.
        return encodeWhole({picture.width, picture.height, 8, PngColour::Indexed}, colours, picture.indices.data(),
                           width, deflaterFor(picture.indices.data(), width, height));
    }
    const std::size_t rowBytes = (width + 1) / 2;
    std::vector<std::uint8_t> packed(rowBytes * height, 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* from = picture.indices.data() + y * width;
        std::uint8_t* to = packed.data() + y * rowBytes;
        std::size_t x = 0;
        for (; x + 1 < width; x += 2)
            *to++ = static_cast<std::uint8_t>((from[x] & 0x0F) << 4 | (from[x + 1] & 0x0F));
        if (x < width)
            *to = static_cast<std::uint8_t>((from[x] & 0x0F) << 4);
    }
    return encodeWhole({picture.width, picture.height, 4, PngColour::Indexed}, colours, packed.data(), rowBytes,
                       deflaterFor(packed.data(), rowBytes, height));
}

bool PngColourIndex::indexRow(const std::uint8_t* row, std::size_t width, std::uint8_t* out)
{
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint32_t key = colourKey(row + 3 * x);
        if (key != lastKey_) {
            auto found = indexOf_.find(key);
            if (found == indexOf_.end()) {
                if (colours_.size() == 3 * kMaxPngPaletteEntries)
                    return false;
                const auto index = static_cast<std::uint8_t>(colours_.size() / 3);
                colours_.insert(colours_.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x + 0]});
                found = indexOf_.emplace(key, index).first;
            }
            lastKey_ = key;
            lastIndex_ = found->second;
        }
        out[x] = lastIndex_;
    }
    return true;
}

void bgrToRgb(const std::uint8_t* row, std::size_t width, std::uint8_t* out)
{
    for (std::size_t x = 0; x < width; ++x) {
        out[3 * x + 0] = row[3 * x + 2];
        out[3 * x + 1] = row[3 * x + 1];
        out[3 * x + 2] = row[3 * x + 0];
    }
}

std::vector<std::uint8_t> encodeRgbPng(int width, int height, const std::uint8_t* pixels, std::ptrdiff_t stride)
{
    if (width <= 0 || height <= 0 || pixels == nullptr || stride < static_cast<std::ptrdiff_t>(width) * 3)
        failEncode("the picture is empty");
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);

    // The colours in order of first appearance, while there are at most 256.
    PngColourIndex colours;
    std::vector<std::uint8_t> indices(w * h);
    bool fits = true;
    for (std::size_t y = 0; y < h && fits; ++y)
        fits = colours.indexRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, w, indices.data() + y * w);
    if (fits)
        return encodeWhole({width, height, 8, PngColour::Indexed}, colours.palette(), indices.data(), w,
                           WholeDeflate::Streamed);

    // More colours than a palette holds: red, green, blue bytes.
    indices = {};
    std::vector<std::uint8_t> rgb(w * h * 3);
    for (std::size_t y = 0; y < h; ++y)
        bgrToRgb(pixels + static_cast<std::ptrdiff_t>(y) * stride, w, rgb.data() + y * w * 3);
    return encodeWhole({width, height, 8, PngColour::Rgb}, {}, rgb.data(), w * 3, WholeDeflate::Streamed);
}

}  // namespace pxw
