#include "core/export/PngEncoder.h"

#include "core/platform/PlatformError.h"

#include <csetjmp>
#include <cstring>
#include <string>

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

// Writes picture (checked non-empty) as 4-bit palette PNG rows packed in
// packed (two pixels a byte, left pixel in the high nibble). Returns false
// with target.message set when libpng fails.
bool writePng(const IndexedPicture& picture, const std::vector<png_byte>& packed, std::size_t rowBytes,
              PngTarget& target)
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
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[kPaletteEntries];
    // The palette holds blue, green, red; PNG wants red first.
    for (int k = 0; k < kPaletteEntries; ++k) {
        colours[k].red = picture.palette[static_cast<std::size_t>(3 * k + 2)];
        colours[k].green = picture.palette[static_cast<std::size_t>(3 * k + 1)];
        colours[k].blue = picture.palette[static_cast<std::size_t>(3 * k + 0)];
    }
    png_set_PLTE(png, info, colours, kPaletteEntries);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, kZlibLevel);
    png_set_compression_strategy(png, kZlibStrategy);
    // Run-length matches look one byte back: a small window and hash keep
    // zlib's state small, so writing many files does not churn memory.
    png_set_compression_window_bits(png, kZlibWindowBits);
    png_set_compression_mem_level(png, kZlibMemLevel);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, packed.data() + static_cast<std::size_t>(y) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const IndexedPicture& picture)
{
    const bool sized = picture.width > 0 && picture.height > 0 &&
                       picture.indices.size() == static_cast<std::size_t>(picture.width) * picture.height;
    if (!sized)
        throw PlatformError("Cannot encode PNG: the picture is empty");

    const std::size_t width = static_cast<std::size_t>(picture.width);
    const std::size_t rowBytes = (width + 1) / 2;
    std::vector<png_byte> packed(rowBytes * static_cast<std::size_t>(picture.height), 0);
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
        const std::uint8_t* from = picture.indices.data() + y * width;
        png_byte* to = packed.data() + y * rowBytes;
        std::size_t x = 0;
        for (; x + 1 < width; x += 2)
            *to++ = static_cast<png_byte>((from[x] & 0x0F) << 4 | (from[x + 1] & 0x0F));
        if (x < width)
            *to = static_cast<png_byte>((from[x] & 0x0F) << 4);
    }

    std::vector<std::uint8_t> out;
    out.reserve(packed.size() / 2 + 1024);
    PngTarget target{&out, {}};
    if (!writePng(picture, packed, rowBytes, target))
        throw PlatformError(std::string("Cannot encode PNG: ") + target.message);
    return out;
}

}  // namespace pxw
