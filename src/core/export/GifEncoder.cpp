/*
 * Encodes indexed frames as GIF bytes in memory through giflib, which writes through
 * appendToVector into a vector. Frames must share the first frame's size, and the first frame's
 * palette becomes the global colour table. More than one frame adds a looping application
 * extension and a graphics control block for each frame. A giflib failure throws PlatformError,
 * and GifCloser closes the handle on that path. The last close is done by hand so that its error
 * can be reported.
 */
#include "core/export/GifEncoder.h"

#include "core/platform/PlatformError.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include <gif_lib.h>

namespace pxw {
namespace {

constexpr int kColorResolution = 4;      // bits per primary the palette was chosen from: 16 colours
constexpr int kFullColorResolution = 8;  // more colours than that: blended or a picture's own
constexpr std::size_t kMostColours = 256;
const std::uint8_t kLoopApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
// Sub-block 1 of the loop extension: loop count 0 (for ever), little-endian.
const std::uint8_t kLoopForever[] = {1, 0, 0};

// giflib's output callback: UserData is the vector given to EGifOpen, and returning count tells
// giflib that every byte was taken.
int appendToVector(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

[[noreturn]] void fail(int code)
{
    const char* text = GifErrorString(code);
    throw PlatformError(std::string("Cannot encode GIF: ") + (text != nullptr ? text : "unknown error"));
}

// Closes the file on every path; a close that fails after all frames were
// written is reported by writeGif itself.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
    }
};

}  // namespace

std::vector<std::uint8_t> encodeGif(const std::vector<IndexedPicture>& frames, int delayCentiseconds)
{
    if (frames.empty() || frames.front().width <= 0 || frames.front().height <= 0)
        throw PlatformError("Cannot encode GIF: the picture is empty");
    const IndexedPicture& first = frames.front();
    for (const IndexedPicture& f : frames) {
        if (f.width != first.width || f.height != first.height ||
            f.indices.size() != static_cast<std::size_t>(f.width) * f.height)
            throw PlatformError("Cannot encode GIF: the frames differ in size");
    }

    // Entries past 256 are dropped. With 40 entries, the table doubles from 16 to 32 to 64, and
    // entries 40 to 63 stay black.
    const std::size_t entries = std::min<std::size_t>(first.entries(), kMostColours);
    // A colour table holds a power of two entries, 16 at least; the rest stay black.
    std::size_t tableSize = kPaletteEntries;
    while (tableSize < entries)
        tableSize *= 2;
    std::vector<GifColorType> colors(tableSize, GifColorType{0, 0, 0});
    for (std::size_t k = 0; k < entries; ++k) {
        // The palette stores blue, green, red, and GifColorType is filled by field name, so the
        // byte order is turned round here.
        colors[k].Blue = first.palette[3 * k + 0];
        colors[k].Green = first.palette[3 * k + 1];
        colors[k].Red = first.palette[3 * k + 2];
    }
    const std::unique_ptr<ColorMapObject, MapFreer> map(
        GifMakeMapObject(static_cast<int>(tableSize), colors.data()));
    if (!map)
        fail(E_GIF_ERR_NOT_ENOUGH_MEM);

    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* raw = EGifOpen(&out, appendToVector, &error);
    if (raw == nullptr)
        fail(error);
    std::unique_ptr<GifFileType, GifCloser> gif(raw);
    EGifSetGifVersion(gif.get(), true);
    // On GIF_ERROR, the handle's own Error code names the cause; the throw leaves the open handle
    // to GifCloser.
    const auto check = [&gif](int result) {
        if (result == GIF_ERROR)
            fail(gif->Error);
    };
    // Only a table larger than the smallest size gets 8 bits per primary: 20 entries give a
    // 32-entry table and resolution 8.
    const int resolution = tableSize > kPaletteEntries ? kFullColorResolution : kColorResolution;
    check(EGifPutScreenDesc(gif.get(), first.width, first.height, resolution, 0, map.get()));
    const bool animated = frames.size() > 1;
    if (animated) {
        // The loop extension must come before any image: the application name block first, then
        // the loop count sub-block.
        check(EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE));
        check(EGifPutExtensionBlock(gif.get(), sizeof kLoopApplication, kLoopApplication));
        check(EGifPutExtensionBlock(gif.get(), sizeof kLoopForever, kLoopForever));
        check(EGifPutExtensionTrailer(gif.get()));
    }
    // EGifPutLine takes a non-const pixel pointer, so each row of indices is copied into this
    // buffer, which is reused across frames.
    std::vector<GifPixelType> row(static_cast<std::size_t>(first.width));
    for (const IndexedPicture& frame : frames) {
        if (animated) {
            // Only animations get a control block with the delay; DISPOSE_DO_NOT leaves each frame
            // in place, and every frame covers the whole screen.
            GraphicsControlBlock control{};
            control.DisposalMode = DISPOSE_DO_NOT;
            control.UserInputFlag = false;
            control.DelayTime = delayCentiseconds;
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            GifByteType extension[4];
            const auto length = EGifGCBToExtension(&control, extension);
            check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
        }
        // There is no local colour map, so each frame indexes the global table built from the
        // first frame.
        check(EGifPutImageDesc(gif.get(), 0, 0, frame.width, frame.height, false, nullptr));
        for (int y = 0; y < frame.height; ++y) {
            const std::uint8_t* in = frame.indices.data() + static_cast<std::size_t>(y) * frame.width;
            row.assign(in, in + frame.width);
            check(EGifPutLine(gif.get(), row.data(), frame.width));
        }
    }
    // The handle is released first so that GifCloser does not close the file a second time; a
    // failed final close throws its own error code.
    GifFileType* closing = gif.release();
    if (EGifCloseFile(closing, &error) == GIF_ERROR)
        fail(error);
    return out;
}

}  // namespace pxw
