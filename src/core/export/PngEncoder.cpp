#include "core/export/PngEncoder.h"

#include "core/platform/PlatformError.h"

#include <cstring>

#include <png.h>

namespace pxw {

std::vector<std::uint8_t> encodePng(const IndexedPicture& picture)
{
    // libpng's simplified interface reports failures through the image's
    // message instead of a longjmp, and picks 4-bit pixels for a 16-entry map.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = kPaletteEntries;

    // The palette holds blue, green, red; the colour map wants red first.
    std::uint8_t colormap[kPaletteEntries * 3];
    for (int k = 0; k < kPaletteEntries; ++k) {
        colormap[3 * k + 0] = picture.palette[static_cast<std::size_t>(3 * k + 2)];
        colormap[3 * k + 1] = picture.palette[static_cast<std::size_t>(3 * k + 1)];
        colormap[3 * k + 2] = picture.palette[static_cast<std::size_t>(3 * k + 0)];
    }
    const bool sized = picture.width > 0 && picture.height > 0 &&
                       picture.indices.size() == static_cast<std::size_t>(picture.width) * picture.height;
    if (!sized)
        throw PlatformError("Cannot encode PNG: the picture is empty");

    // One pass into a buffer of libpng's own worst-case size for the image.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.indices.data(), picture.width, colormap)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw PlatformError("Cannot encode PNG: " + message);
    }
    out.resize(size);
    return out;
}

}  // namespace pxw
