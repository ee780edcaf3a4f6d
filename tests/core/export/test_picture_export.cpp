// The shared export path: every format at scales 1, 3 and 8 decoded back by
// the libraries' own decoders (libpng's reader, giflib's DGifSlurp, libjpeg)
// to exactly the renderer's picture, the GIF's flash frames and delay, and
// the BMP at 1x byte for byte as the renderer's picture encoded.
#include "core/export/GifEncoder.h"
#include "core/export/PictureExport.h"
#include "core/export/PngEncoder.h"
#include "core/formats/StandardScreen.h"
#include "core/picture/Picture.h"
#include "core/platform/PlatformError.h"
#include "support/DiskImages.h"
#include "support/PictureFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <gif_lib.h>
#include <jpeglib.h>
#include <zlib.h>

namespace pxw {
namespace {

using Bytes = std::vector<std::uint8_t>;

using Decoded = test::DecodedPicture;
using test::decodeBmp;
using test::decodePng;

// The picture of a screen's bytes (all 6912 of them, so with colour).
Picture screenOf(const Bytes& bytes) { return decodeStandardScreen(bytes); }

// The renderer's own picture of source, scaled by repeating each pixel: what
// every export must show.
Decoded rendered(const ExportSource& source, int scale, std::uint8_t phase)
{
    // Renders one screen at 1x into a packed buffer of three bytes a pixel; the stride passed
    // below is exactly the row's width in bytes, which the index arithmetic in the scaling loop
    // relies on.
    Bytes one(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3);
    renderPictureBgr(source.picture, source.palette, phase, source.options, one.data(), kScreenWidth * 3);
    Decoded out{kScreenWidth * scale, kScreenHeight * scale, {}};
    out.bgr.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Nearest-neighbour scaling by integer division: output pixel (x, y) reads source
            // pixel (x / scale, y / scale). At scale 3, output columns 0 to 2 all read source
            // column 0 and column 3 reads source column 1, so each pixel becomes a 3 x 3 block.
            const std::size_t from = (static_cast<std::size_t>(y / scale) * kScreenWidth + x / scale) * 3;
            std::memcpy(&out.bgr[(static_cast<std::size_t>(y) * out.width + x) * 3], &one[from], 3);
        }
    }
    return out;
}

struct GifFrames {
    std::vector<Decoded> frames;
    std::vector<int> delays;  // per frame, -1 without a graphics control block
    // Set only when a NETSCAPE2.0 application block carries a loop count of zero; any other count
    // leaves it false.
    bool loopsForever = false;
};

// giflib read callback. UserData holds the whole file and the offset read so far, and each call
// copies at most what remains. With 10 bytes and offset 8, a request for 5 copies 2 and returns 2,
// so a read never runs past the vector.
int readFromBytes(GifFileType* gif, GifByteType* to, int count)
{
    auto* in = static_cast<std::pair<const Bytes*, std::size_t>*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), in->first->size() - in->second);
    std::memcpy(to, in->first->data() + in->second, n);
    in->second += n;
    return static_cast<int>(n);
}

// Returns no frames when the stream cannot be opened or slurped, so a broken GIF fails the
// frame-count checks rather than crashing.
GifFrames decodeGif(const Bytes& file)
{
    GifFrames out;
    std::pair<const Bytes*, std::size_t> input{&file, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, readFromBytes, &error);
    if (gif == nullptr)
        return out;
    if (DGifSlurp(gif) == GIF_OK) {
        // Every frame's colours are looked up in the global colour map only; a frame's local map
        // is not consulted.
        const ColorMapObject* map = gif->SColorMap;
        for (int k = 0; k < gif->ImageCount; ++k) {
            const SavedImage& image = gif->SavedImages[k];
            Decoded d{image.ImageDesc.Width, image.ImageDesc.Height, {}};
            // RasterBits holds one palette index per pixel, row by row. Each index becomes three
            // bytes in blue, green, red order, the same order as rendered() produces.
            for (int i = 0; i < d.width * d.height; ++i) {
                const GifColorType c = map->Colors[image.RasterBits[i]];
                d.bgr.insert(d.bgr.end(), {c.Blue, c.Green, c.Red});
            }
            out.frames.push_back(std::move(d));
            GraphicsControlBlock control{};
            // DelayTime is in hundredths of a second, as the graphics control extension defines
            // it. A frame without that block gets -1, so it can never match an expected delay.
            out.delays.push_back(DGifSavedExtensionToGCB(gif, k, &control) == GIF_OK ? control.DelayTime : -1);
            // The loop setting is stored as two consecutive blocks: the 11-byte "NETSCAPE2.0"
            // application block, then a 3-byte sub-block of 1 and a little-endian loop count. The
            // e + 1 bound keeps sub in range.
            for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
                const ExtensionBlock& app = image.ExtensionBlocks[e];
                const ExtensionBlock& sub = image.ExtensionBlocks[e + 1];
                if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
                    std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && sub.ByteCount == 3 && sub.Bytes[0] == 1 &&
                    sub.Bytes[1] == 0 && sub.Bytes[2] == 0)
                    out.loopsForever = true;
            }
        }
    }
    // Closed on both paths, after a failed slurp too.
    DGifCloseFile(gif, &error);
    return out;
}

Decoded decodeJpeg(const Bytes& file)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_read_header(&cinfo, TRUE);
    // JCS_EXT_BGR is libjpeg-turbo's extended colour space. It makes decoded rows come out in the
    // same byte order as the renderer's pictures.
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    Decoded d{static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), {}};
    d.bgr.resize(static_cast<std::size_t>(d.width) * d.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each scanline lands in its own packed row of width * 3 bytes.
        JSAMPROW row = &d.bgr[static_cast<std::size_t>(cinfo.output_scanline) * d.width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return d;
}

ExportSource sampleSource(bool flash = false)
{
    ExportSource s;
    // The same flash flag picks the pattern screen and sets source.flash, so callers get flashing
    // cells and the flash setting together.
    s.picture = screenOf(test::patternScreen(3, flash));
    // A non-default entry, so an export that drew with any palette other than source.palette would
    // not match rendered().
    setPaletteColorValue(s.palette, 5, 0x123456);  // a palette as tuned, not the default
    // Phase 1 rather than 0, so an export that ignored flashPhase and drew phase 0 would differ
    // wherever cells flash.
    s.flashPhase = 1;
    s.flash = flash;
    return s;
}

TEST(PictureExport, EveryFormatDecodesBackToTheRenderedPictureAtScales1To8)
{
    const struct {
        const char* name;
        DisplayOptions options;
        std::uint8_t phase;
    } variants[] = {
        {"colour, phase 1", {true, true, false}, 1},
        {"inverse without bright", {true, false, true}, 0},
        {"mono", {false, true, false}, 0},
    };
    for (const auto& v : variants) {
        for (const int scale : {1, 3, 8}) {
            SCOPED_TRACE(std::string(v.name) + " at " + std::to_string(scale) + "x");
            ExportSource source = sampleSource(true);
            source.options = v.options;
            source.flashPhase = v.phase;
            // With flash off the GIF must be a single still frame of v.phase, even though the
            // source screen has flashing cells.
            source.flash = false;  // a still GIF of the phase shown
            // The expected picture uses v.phase, the same value written into source.flashPhase, so
            // every format must draw the phase the source names.
            const Decoded expected = rendered(source, scale, v.phase);

            const Decoded png = decodePng(encodeExport(ExportFormat::Png, source, scale));
            // The PNG must stay indexed with exactly 16 palette entries, not be widened to
            // truecolour.
            EXPECT_TRUE(png.indexed);
            EXPECT_EQ(png.paletteEntries, 16);
            EXPECT_EQ(png.width, expected.width);
            EXPECT_EQ(png.height, expected.height);
            EXPECT_TRUE(png.bgr == expected.bgr);

            const GifFrames gif = decodeGif(encodeExport(ExportFormat::Gif, source, scale));
            ASSERT_EQ(gif.frames.size(), 1u);
            EXPECT_EQ(gif.frames[0].width, expected.width);
            EXPECT_TRUE(gif.frames[0].bgr == expected.bgr);
            EXPECT_FALSE(gif.loopsForever);

            const Decoded bmp = decodeBmp(encodeExport(ExportFormat::Bmp, source, scale));
            EXPECT_EQ(bmp.width, expected.width);
            EXPECT_EQ(bmp.height, expected.height);
            EXPECT_TRUE(bmp.bgr == expected.bgr);

            // JPEG is lossy: the file is libjpeg's of exactly the rendered
            // picture, and it decodes to that picture's size.
            const Bytes jpegFile = encodeExport(ExportFormat::Jpeg, source, scale, 75);
            // libjpeg gives the same bytes for the same pixels and settings. A byte-for-byte match
            // at quality 75 therefore shows the export fed the encoder exactly the rendered,
            // scaled picture.
            EXPECT_TRUE(jpegFile == encodeJpeg(PictureRows{expected.bgr.data(), expected.width, expected.height,
                                                           static_cast<std::ptrdiff_t>(expected.width) * 3},
                                               75));
            const Decoded jpeg = decodeJpeg(jpegFile);
            EXPECT_EQ(jpeg.width, expected.width);
            EXPECT_EQ(jpeg.height, expected.height);
        }
    }
}

TEST(PictureExport, BmpAtOneTimesIsTheRenderersPictureByteForByte)
{
    const ExportSource source = sampleSource();
    // A packed 1x render at the source's own phase. Equality with encodeBmp of it shows the BMP
    // export adds no scaling or colour change at 1x.
    Bytes one(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3);
    renderPictureBgr(source.picture, source.palette, source.flashPhase, source.options, one.data(), kScreenWidth * 3);
    EXPECT_EQ(encodeExport(ExportFormat::Bmp, source, 1),
              encodeBmp(PictureRows{one.data(), kScreenWidth, kScreenHeight, kScreenWidth * 3}));
}

TEST(PictureExport, FlashingScreenIsATwoFrameLoopingGifWhileFlashIsOn)
{
    const struct {
        const char* name;
        bool flashCells;
        bool flashOn;
        bool color;
        std::size_t frames;
    } cases[] = {
        {"flashing cells, Flash on", true, true, true, 2},
        {"flashing cells, Flash off", true, false, true, 1},
        {"no flashing cells", false, true, true, 1},
        {"mono shows no flash", true, true, false, 1},
    };
    // Two frames only when cells flash, Flash is on and colour is shown; switching off any one of
    // the three gives a single frame.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportSource source = sampleSource(c.flashCells);
        source.flash = c.flashOn;
        source.options.color = c.color;
        const GifFrames gif = decodeGif(encodeExport(ExportFormat::Gif, source, 2));
        ASSERT_EQ(gif.frames.size(), c.frames);
        if (c.frames == 2) {
            EXPECT_TRUE(gif.loopsForever);
            // Each of the two frames must carry a delay of 32 hundredths of a second.
            EXPECT_EQ(gif.delays, (std::vector<int>{32, 32}));
            // Frame 0 is phase 0 and frame 1 is phase 1, whatever source.flashPhase holds (1
            // here).
            EXPECT_TRUE(gif.frames[0].bgr == rendered(source, 2, 0).bgr);
            EXPECT_TRUE(gif.frames[1].bgr == rendered(source, 2, 1).bgr);
            // Checks that the two phases really differ, so these cases prove the flash is drawn.
            EXPECT_FALSE(gif.frames[0].bgr == gif.frames[1].bgr);
        } else {
            EXPECT_FALSE(gif.loopsForever);
            // A single frame shows the phase named by flashPhase.
            EXPECT_TRUE(gif.frames[0].bgr == rendered(source, 2, source.flashPhase).bgr);
        }
    }
}

TEST(PictureExport, ScaleIsClampedTo1To8)
{
    const ExportSource source = sampleSource();
    const struct {
        int asked;
        int width;
    } cases[] = {{-3, 256}, {0, 256}, {1, 256}, {8, 2048}, {9, 2048}};
    for (const auto& c : cases) {
        const Decoded png = decodePng(encodeExport(ExportFormat::Png, source, c.asked));
        EXPECT_EQ(png.width, c.width) << c.asked;
    }
}

TEST(PictureExport, EncodersRefuseAnEmptyPicture)
{
    // Both no frames at all and one empty frame must throw.
    EXPECT_THROW(encodeGif({}, kFlashDelayCentiseconds), PlatformError);
    EXPECT_THROW(encodeGif({IndexedPicture{}}, kFlashDelayCentiseconds), PlatformError);
    EXPECT_THROW(encodePng(IndexedPicture{}), PlatformError);
    const std::uint8_t pixel[3] = {1, 2, 3};
    EXPECT_THROW(encodeRgbPng(0, 1, pixel, 3), PlatformError);
    EXPECT_THROW(encodeRgbPng(1, 1, nullptr, 3), PlatformError);
    // A 3-byte stride holds one pixel, but width 2 needs 6 bytes a row.
    EXPECT_THROW(encodeRgbPng(2, 1, pixel, 3), PlatformError);  // rows shorter than the width
}

// The colour type and bit depth in a PNG file's header (IHDR right after the
// signature: length, "IHDR", width, height, depth, colour type).
std::pair<int, int> pngDepthAndColourType(const Bytes& file)
{
    // IHDR starts after the 8-byte signature: 4 bytes of length, "IHDR", 4 of width and 4 of
    // height, so depth is at 24 and colour type at 25. A shorter file gives {-1, -1}, which
    // matches no expected pair.
    if (file.size() < 26)
        return {-1, -1};
    return {file[24], file[25]};
}

TEST(PngEncoder, RgbPicturesDecodeToTheirPixelsWithAPaletteOrInTruecolour)
{
    const struct {
        const char* name;
        int width;
        int height;
        int colours;  // distinct colours the picture holds
        int padding;  // bytes after each row
        int colourType;
    } cases[] = {
        {"one colour", 7, 3, 1, 0, PNG_COLOR_TYPE_PALETTE},
        {"20 colours, padded rows", 33, 17, 20, 5, PNG_COLOR_TYPE_PALETTE},
        {"256 colours", 64, 8, 256, 0, PNG_COLOR_TYPE_PALETTE},
        {"257 colours", 257, 3, 257, 1, PNG_COLOR_TYPE_RGB},
        {"every pixel its own colour", 100, 50, 5000, 0, PNG_COLOR_TYPE_RGB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::ptrdiff_t stride = c.width * 3 + c.padding;
        // Padding bytes are filled with 0xEE, so padding read as pixels would show up as stray
        // colours.
        Bytes rows(static_cast<std::size_t>(stride) * c.height, 0xEE);
        Bytes expected;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Green is k >> 8 and red is 255 - k % 256, so together they fix k and every k has
                // its own colour. For example, k = 257 gives blue 1799 mod 256 = 7, green 1 and
                // red 254.
                const int k = (y * c.width + x) % c.colours;
                const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(k * 7), static_cast<std::uint8_t>(k >> 8),
                                             static_cast<std::uint8_t>(255 - k % 256)};
                std::memcpy(&rows[static_cast<std::size_t>(y * stride + x * 3)], bgr, 3);
                expected.insert(expected.end(), bgr, bgr + 3);
            }
        const Bytes file = encodeRgbPng(c.width, c.height, rows.data(), stride);
        // Up to 256 distinct colours must give palette type; 257 and more must give truecolour.
        // Depth is 8 in both cases.
        EXPECT_EQ(pngDepthAndColourType(file), std::make_pair(8, c.colourType));
        const Decoded png = decodePng(file);
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
        EXPECT_TRUE(png.bgr == expected);
        if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
            // The palette must hold exactly as many entries as the picture has distinct colours,
            // no more.
            EXPECT_EQ(png.paletteEntries, c.colours);
        }
    }
}

// A PNG file's chunks in order, each with its CRC checked.
struct Chunk {
    std::string type;
    Bytes data;
    bool crcRight = false;
};

// Each chunk is a 4-byte big-endian length, a 4-byte type, its data and a 4-byte CRC. The CRC
// covers type and data, hence the start at at + 4 and the length 4 + length. Walking stops at a
// chunk that would run past the end, and a wrong signature gives no chunks.
std::vector<Chunk> pngChunks(const Bytes& file)
{
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<Chunk> chunks;
    if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin()))
        return chunks;
    const auto u32 = [&file](std::size_t at) {
        return static_cast<std::uint32_t>(file[at]) << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
    };
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = u32(at);
        if (at + 12 + length > file.size())
            break;
        Chunk c;
        c.type.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                      file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        c.data.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                      file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        c.crcRight = crc32(0, &file[at + 4], static_cast<uInt>(4 + length)) == u32(at + 8 + length);
        chunks.push_back(std::move(c));
        at += 12 + length;
    }
    return chunks;
}

// The filtered rows the IDAT chunks hold, inflated: each row's filter byte,
// then its bytes.
Bytes inflatedImageData(const std::vector<Chunk>& chunks)
{
    Bytes compressed;
    for (const Chunk& c : chunks)
        if (c.type == "IDAT")
            compressed.insert(compressed.end(), c.data.begin(), c.data.end());
    // Output starts at 64 KiB and doubles whenever it is full, while inflate keeps returning Z_OK.
    // Any result other than Z_STREAM_END, such as truncated data, leaves an empty vector, which
    // fails the size check.
    Bytes out(1 << 16);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_in = compressed.data();
    z.avail_in = static_cast<uInt>(compressed.size());
    std::size_t done = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        if (done == out.size())
            out.resize(out.size() * 2);
        z.next_out = out.data() + done;
        z.avail_out = static_cast<uInt>(out.size() - done);
        result = inflate(&z, Z_NO_FLUSH);
        done = out.size() - z.avail_out;
    }
    inflateEnd(&z);
    out.resize(result == Z_STREAM_END ? done : 0);
    return out;
}

TEST(PngEncoder, FilesAreWellFormedAndRepeatedRowsFilterToZeros)
{
    // Noise of 200 colours, 8 bits a pixel: more compressed data than one
    // IDAT chunk holds.
    IndexedPicture noise;
    noise.width = 1024;
    noise.height = 512;
    noise.palette.resize(3 * 200);
    for (std::size_t k = 0; k < noise.palette.size(); ++k)
        noise.palette[k] = static_cast<std::uint8_t>(k * 37);
    std::uint32_t state = 99;
    for (int i = 0; i < noise.width * noise.height; ++i) {
        state = state * 1664525u + 1013904223u;
        noise.indices.push_back(static_cast<std::uint8_t>((state >> 16) % 200));
    }
    // At 1x a row of 256 pixels takes 128 bytes, two pixels a byte. Scaled rows grow the same way:
    // 768 pixels give 384 bytes and 2048 pixels give 1024. The noise rows take one byte a pixel.
    const IndexedPicture screen = exportPicture(sampleSource(), 1);
    const struct {
        const char* name;
        IndexedPicture picture;
        std::size_t rowBytes;
        bool severalChunks;
        std::size_t leastRepeats;  // rows equal to the one above, at least
    } cases[] = {
        {"screen at 1x", screen, 128, false, 0},
        {"screen at 3x", scaledUp(screen, 3), 384, false, 2 * 192},
        {"screen at 8x", scaledUp(screen, 8), 1024, false, 7 * 192},
        {"noise", noise, 1024, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = encodePng(c.picture);
        const std::vector<Chunk> chunks = pngChunks(file);
        ASSERT_GE(chunks.size(), 4u);
        EXPECT_EQ(chunks.front().type, "IHDR");
        EXPECT_EQ(chunks[1].type, "PLTE");
        EXPECT_EQ(chunks.back().type, "IEND");
        std::size_t imageChunks = 0;
        for (std::size_t k = 0; k < chunks.size(); ++k) {
            EXPECT_TRUE(chunks[k].crcRight) << chunks[k].type << " " << k;
            if (chunks[k].type == "IDAT") {
                ++imageChunks;
                // IDAT chunks must come after IHDR and PLTE and before IEND.
                EXPECT_TRUE(k >= 2 && k + 1 < chunks.size()) << "IDAT " << k << " out of place";
            }
        }
        EXPECT_EQ(imageChunks > 1, c.severalChunks) << imageChunks;

        // A row equal to the one above is filtered Up, so all zeros; every
        // other row is unfiltered.
        const Bytes rows = inflatedImageData(chunks);
        const std::size_t stride = c.rowBytes + 1;
        ASSERT_EQ(rows.size(), stride * static_cast<std::size_t>(c.picture.height));
        std::size_t repeated = 0;
        for (int y = 0; y < c.picture.height; ++y) {
            const auto* row = &c.picture.indices[static_cast<std::size_t>(y) * c.picture.width];
            // Sameness is judged on the picture's own palette indices, not on the filtered bytes.
            const bool same = y > 0 && std::equal(row, row + c.picture.width, row - c.picture.width);
            const std::uint8_t* filtered = &rows[static_cast<std::size_t>(y) * stride];
            repeated += same;
            // Filter type 2 (Up) for a repeated row, which then inflates to all zeros; filter type
            // 0 (None) for every other row.
            ASSERT_EQ(filtered[0], same ? 2 : 0) << "row " << y;
            if (same) {
                ASSERT_TRUE(std::all_of(filtered + 1, filtered + stride, [](std::uint8_t b) { return b == 0; }))
                    << "row " << y;
            }
        }
        EXPECT_GE(repeated, c.leastRepeats);

        const Decoded png = decodePng(file);
        ASSERT_EQ(png.width, c.picture.width);
        ASSERT_EQ(png.height, c.picture.height);
        Bytes expected;
        for (const std::uint8_t index : c.picture.indices)
            expected.insert(expected.end(), &c.picture.palette[3 * index], &c.picture.palette[3 * index] + 3);
        EXPECT_TRUE(png.bgr == expected);
    }
}

}  // namespace
}  // namespace pxw
