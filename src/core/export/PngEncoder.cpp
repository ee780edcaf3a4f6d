#include "core/export/PngEncoder.h"

#include "core/platform/PlatformError.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <png.h>
#include <zlib.h>

namespace pxw {
namespace {

// Spectrum pictures are runs of a few colours: with no row filter and
// zlib's run-length strategy the file is about as small as with the default
// settings, several times faster to write.
constexpr int kZlibLevel = 1;
constexpr int kZlibStrategy = Z_DEFAULT_STRATEGY;
constexpr int kZlibWindowBits = 15;
constexpr int kZlibMemLevel = 8;

// What the libpng callbacks write into. Plain data only: the write runs
// under setjmp, so nothing in this frame may need a destructor on a longjmp.
struct PngTarget {
    std::vector<std::uint8_t>* out;
    char message[128];
};

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* target = static_cast<PngTarget*>(png_get_io_ptr(png));
    target->out->insert(target->out->end(), data, data + length);
}

void flushNothing(png_structp) {}

[[noreturn]] void failWrite(png_structp png, png_const_charp message)
{
    auto* target = static_cast<PngTarget*>(png_get_error_ptr(png));
    std::strncpy(target->message, message, sizeof target->message - 1);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The form of the rows writeRows hands to libpng.
struct PngRows {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_PALETTE;
    const png_color* palette = nullptr;  // for colour type palette
    int paletteEntries = 0;
    const png_byte* rows = nullptr;
    std::size_t rowBytes = 0;
};

// Writes the rows as a PNG file into target. Returns false with
// target.message set when libpng fails.
bool writeRows(const PngRows& picture, PngTarget& target)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &target, failWrite, ignoreWarning);
    if (!png) {
        std::strcpy(target.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (!target.message[0])
            std::strcpy(target.message, "out of memory");
        return false;
    }
    png_set_write_fn(png, &target, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 picture.bitDepth, picture.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (picture.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, picture.palette, picture.paletteEntries);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, kZlibLevel);
    png_set_compression_strategy(png, kZlibStrategy);
    // Run-length matches look one byte back: a small window and hash keep
    // zlib's state small, so writing many files does not churn memory.
    png_set_compression_window_bits(png, kZlibWindowBits);
    png_set_compression_mem_level(png, kZlibMemLevel);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rows + static_cast<std::size_t>(y) * picture.rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<std::uint8_t> encodeRows(const PngRows& rows)
{
    std::vector<std::uint8_t> out;
    out.reserve(rows.rowBytes * static_cast<std::size_t>(rows.height) / 4 + 1024);
    PngTarget target{&out, {}};
    if (!writeRows(rows, target))
        throw PlatformError(std::string("Cannot encode PNG: ") + target.message);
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
        throw PlatformError("Cannot encode PNG: the picture is empty");

    const std::size_t entries = std::min(picture.entries(), kMaxPngPaletteEntries);
    if (entries == 0)
        throw PlatformError("Cannot encode PNG: the picture has no palette");
    std::vector<png_color> colours(entries);
    // The palette holds blue, green, red; PNG wants red first.
    for (std::size_t k = 0; k < entries; ++k) {
        colours[k].red = picture.palette[3 * k + 2];
        colours[k].green = picture.palette[3 * k + 1];
        colours[k].blue = picture.palette[3 * k + 0];
    }
    const std::size_t width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    const auto entryCount = static_cast<int>(entries);
    if (entries > kPaletteEntries) {
        // More than 16 colours (blended or a picture's own): a byte a pixel.
        return encodeRows({picture.width, picture.height, 8, PNG_COLOR_TYPE_PALETTE, colours.data(), entryCount,
                           picture.indices.data(), width});
    }
    const std::size_t rowBytes = (width + 1) / 2;
    std::vector<png_byte> packed(rowBytes * height, 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* from = picture.indices.data() + y * width;
        png_byte* to = packed.data() + y * rowBytes;
        std::size_t x = 0;
        for (; x + 1 < width; x += 2)
            *to++ = static_cast<png_byte>((from[x] & 0x0F) << 4 | (from[x + 1] & 0x0F));
        if (x < width)
            *to = static_cast<png_byte>((from[x] & 0x0F) << 4);
    }
    return encodeRows(
        {picture.width, picture.height, 4, PNG_COLOR_TYPE_PALETTE, colours.data(), entryCount, packed.data(), rowBytes});
}

std::vector<std::uint8_t> encodeRgbPng(int width, int height, const std::uint8_t* pixels, std::ptrdiff_t stride)
{
    if (width <= 0 || height <= 0 || pixels == nullptr || stride < static_cast<std::ptrdiff_t>(width) * 3)
        throw PlatformError("Cannot encode PNG: the picture is empty");
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);

    // The colours in order of first appearance, while there are at most 256.
    std::unordered_map<std::uint32_t, png_byte> indexOf;
    std::vector<png_color> colours;
    std::vector<png_byte> indices(w * h);
    bool fits = true;
    std::uint32_t lastKey = 0xFFFFFFFFu;
    png_byte lastIndex = 0;
    for (std::size_t y = 0; y < h && fits; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        png_byte* to = indices.data() + y * w;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t key = colourKey(row + 3 * x);
            if (key != lastKey) {
                auto found = indexOf.find(key);
                if (found == indexOf.end()) {
                    if (colours.size() == kMaxPngPaletteEntries) {
                        fits = false;
                        break;
                    }
                    const png_byte index = static_cast<png_byte>(colours.size());
                    colours.push_back({row[3 * x + 2], row[3 * x + 1], row[3 * x + 0]});
                    found = indexOf.emplace(key, index).first;
                }
                lastKey = key;
                lastIndex = found->second;
            }
            to[x] = lastIndex;
        }
    }
    if (fits)
        return encodeRows({width, height, 8, PNG_COLOR_TYPE_PALETTE, colours.data(), static_cast<int>(colours.size()),
                           indices.data(), w});

    // More colours than a palette holds: red, green, blue bytes.
    indices = {};
    std::vector<png_byte> rgb(w * h * 3);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* from = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        png_byte* to = rgb.data() + y * w * 3;
        for (std::size_t x = 0; x < w; ++x) {
            to[3 * x + 0] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x + 0];
        }
    }
    return encodeRows({width, height, 8, PNG_COLOR_TYPE_RGB, nullptr, 0, rgb.data(), w * 3});
}

}  // namespace pxw
