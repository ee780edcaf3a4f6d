// Exporting the picture: formats and file names from the save dialog, the
// BMP and JPEG encodings and writing the result.
#include "core/platform/PlatformError.h"
#include "core/export/Export.h"

#include <gtest/gtest.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace pxw {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

struct Bgr {
    std::uint8_t b, g, r;
};

// A picture that owns its rows; stride may exceed the pixels to prove the
// encoders step by it.
struct Picture {
    Picture(int w, int h, std::ptrdiff_t extra = 0) : width(w), height(h), stride(w * 3 + extra)
    {
        bytes.assign(static_cast<std::size_t>(stride * h), 0xEE);
    }
    void set(int x, int y, Bgr c)
    {
        std::uint8_t* p = &bytes[static_cast<std::size_t>(y * stride + x * 3)];
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    }
    PictureRows rows() const { return {bytes.data(), width, height, stride}; }

    int width;
    int height;
    std::ptrdiff_t stride;
    Bytes bytes;
};

std::uint32_t u32(const Bytes& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t u16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }

// ---------------------------------------------------------------- names

TEST(ExportNames, TypedExtensionDecidesElseTheFilterWithItsExtensionAdded)
{
    using enum ExportFormat;
    // Filters: 1 Bitmap, 2 Jpeg, 3 PNG image, 4 GIF image, 5 All files.
    const struct {
        int filter;
        const char* typed;
        ExportFormat format;
        const char* path;
    } cases[] = {
        // A name that names a format wins over any filter, in any letter case.
        {1, "/pics/shot.jpg", Jpeg, "/pics/shot.jpg"},  // was a BMP under a .jpg name
        {1, "/pics/river.bmp", Bmp, "/pics/river.bmp"},
        {2, "/pics/river.bmp", Bmp, "/pics/river.bmp"},
        {3, "/pics/river.JPEG", Jpeg, "/pics/river.JPEG"},
        {4, "/pics/river.Png", Png, "/pics/river.Png"},
        {1, "/pics/river.GIF", Gif, "/pics/river.GIF"},
        {5, "/pics/river.png", Png, "/pics/river.png"},
        {5, "/pics/river.gif", Gif, "/pics/river.gif"},
        {5, "/pics/river.JpEg", Jpeg, "/pics/river.JpEg"},
        {2, "/pics/shot.jpg.bmp", Bmp, "/pics/shot.jpg.bmp"},
        {1, "/pics/shot.bmp.jpg", Jpeg, "/pics/shot.bmp.jpg"},
        // Otherwise the filter decides and its extension is added.
        {1, "/pics/river", Bmp, "/pics/river.bmp"},
        {2, "/pics/river", Jpeg, "/pics/river.jpg"},
        {3, "/pics/river", Png, "/pics/river.png"},
        {4, "/pics/river", Gif, "/pics/river.gif"},
        {3, "/pics/river.txt", Png, "/pics/river.txt.png"},
        {4, "/pics/river.jpgx", Gif, "/pics/river.jpgx.gif"},
        {2, "/pics/river.", Jpeg, "/pics/river..jpg"},
        // Only the file-name part counts, not a folder's extension.
        {3, "/pics.jpg/river", Png, "/pics.jpg/river.png"},
        {1, "/pics.bmp/river.jpeg", Jpeg, "/pics.bmp/river.jpeg"},
        // All files: BMP, the name as typed.
        {5, "/pics/river", Bmp, "/pics/river"},
        {5, "/pics/river.jp", Bmp, "/pics/river.jp"},
        {5, "", Bmp, ""},
        {0, "river", Bmp, "river"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exportFormat(c.filter, c.typed), c.format) << c.filter << " " << c.typed;
        EXPECT_EQ(exportPath(c.filter, c.typed), c.path) << c.filter << " " << c.typed;
    }
}

// ---------------------------------------------------------------- BMP

TEST(ExportBmp, HeaderAndPaddedRowsBottomUp)
{
    // 3 x 2 with six distinct colours; rows are 9 bytes, padded to 12.
    Picture pic(3, 2, 5);
    const Bgr colours[2][3] = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{10, 11, 12}, {13, 14, 15}, {16, 17, 18}}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pic.set(x, y, colours[y][x]);

    const Bytes bmp = encodeBmp(pic.rows());
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    const struct {
        std::size_t at;
        std::uint32_t value;
        bool wide;
    } fields[] = {
        {2, 78, true},        // file size
        {6, 0, false},        // reserved
        {8, 0, false},        // reserved
        {10, 54, true},       // pixel data offset
        {14, 40, true},       // info header size
        {18, 3, true},        // width
        {22, 2, true},        // height, positive: bottom-up
        {26, 1, false},       // planes
        {28, 24, false},      // bits per pixel
        {30, 0, true},        // no compression
        {34, 24, true},       // image size
        {38, 0, true},        // x pixels per metre
        {42, 0, true},        // y pixels per metre
        {46, 0, true},        // colours used
        {50, 0, true},        // important colours
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.wide ? u32(bmp, f.at) : u16(bmp, f.at), f.value) << "at " << f.at;

    const Bytes expected = {
        10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0,  // bottom row first
        1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,
    };
    EXPECT_EQ(Bytes(bmp.begin() + 54, bmp.end()), expected);
}

TEST(ExportBmp, FullScreenPictureSize)
{
    const Picture pic(256, 192);
    const Bytes bmp = encodeBmp(pic.rows());
    EXPECT_EQ(bmp.size(), 147510u);
    EXPECT_EQ(u32(bmp, 2), 147510u);
    EXPECT_EQ(u32(bmp, 18), 256u);
    EXPECT_EQ(u32(bmp, 22), 192u);
}

// ---------------------------------------------------------------- JPEG

// libjpeg's error manager that jumps back instead of ending the process.
struct TestJpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void jumpBack(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<TestJpegErrors*>(cinfo->err)->back, 1); }

struct Decoded {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<std::pair<int, int>> sampling;  // each component's horizontal and vertical factor
    Bytes rgb;                                  // rows top to bottom
};

// Decodes into out with plain libjpeg; false when the stream is not a JPEG
// it can read. Only plain data lives in this frame (out is the caller's).
bool decodeJpeg(const Bytes& jpeg, Decoded& out)
{
    jpeg_decompress_struct cinfo;
    TestJpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    if (setjmp(errors.back) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c)
        out.sampling.emplace_back(cinfo.comp_info[c].h_samp_factor, cinfo.comp_info[c].v_samp_factor);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.components = cinfo.output_components;
    out.rgb.resize(static_cast<std::size_t>(out.width * out.height * out.components));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &out.rgb[cinfo.output_scanline * cinfo.output_width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

constexpr int kBlock = 32;

// Flat colours with red, green and blue all different, so a swapped channel
// order shows.
constexpr std::array<Bgr, 6> kBlockColours = {{
    {20, 60, 220},
    {230, 40, 90},
    {40, 200, 120},
    {180, 170, 30},
    {100, 10, 250},
    {250, 250, 0},
}};

Bgr blockColour(int bx, int by) { return kBlockColours[static_cast<std::size_t>(bx + 2 * by) % kBlockColours.size()]; }

Picture blocks()
{
    Picture pic(256, 192);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            pic.set(x, y, blockColour(x / kBlock, y / kBlock));
    return pic;
}

// Detail everywhere, so the quality setting decides the size.
Picture noise()
{
    Picture pic(256, 192);
    std::uint32_t state = 12345;
    for (auto& b : pic.bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return pic;
}

TEST(ExportJpeg, DecodesBackToThePicture)
{
    const Bytes jpeg = encodeJpeg(blocks().rows(), 85);
    ASSERT_GE(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);

    Decoded d;
    ASSERT_TRUE(decodeJpeg(jpeg, d));
    ASSERT_EQ(d.width, 256);
    ASSERT_EQ(d.height, 192);
    ASSERT_EQ(d.components, 3);
    constexpr int kTolerance = 12;
    for (int by = 0; by < 192 / kBlock; ++by) {
        for (int bx = 0; bx < 256 / kBlock; ++bx) {
            const int x = bx * kBlock + kBlock / 2;
            const int y = by * kBlock + kBlock / 2;
            const std::uint8_t* got = &d.rgb[static_cast<std::size_t>((y * 256 + x) * 3)];
            const Bgr want = blockColour(bx, by);
            EXPECT_NEAR(got[0], want.r, kTolerance) << "red at " << x << "," << y;
            EXPECT_NEAR(got[1], want.g, kTolerance) << "green at " << x << "," << y;
            EXPECT_NEAR(got[2], want.b, kTolerance) << "blue at " << x << "," << y;
        }
    }
}

TEST(ExportJpeg, KeepsTheColourAtFullResolution)
{
    Decoded d;
    ASSERT_TRUE(decodeJpeg(encodeJpeg(blocks().rows(), 85), d));
    ASSERT_EQ(d.sampling.size(), 3u);
    for (std::size_t c = 0; c < d.sampling.size(); ++c)
        EXPECT_EQ(d.sampling[c], std::make_pair(1, 1)) << "component " << c;

    // One-pixel columns of red and blue: halved chroma would mix each pair
    // into purple; at full resolution every column keeps its own colour.
    Picture stripes(64, 16);
    for (int y = 0; y < stripes.height; ++y)
        for (int x = 0; x < stripes.width; ++x)
            stripes.set(x, y, x % 2 == 0 ? Bgr{0, 0, 220} : Bgr{220, 0, 0});
    ASSERT_TRUE(decodeJpeg(encodeJpeg(stripes.rows(), 95), d));
    constexpr int kTolerance = 48;
    for (int x = 8; x < 16; ++x) {
        const std::uint8_t* got = &d.rgb[static_cast<std::size_t>((8 * 64 + x) * 3)];
        EXPECT_NEAR(got[0], x % 2 == 0 ? 220 : 0, kTolerance) << "red at " << x;
        EXPECT_NEAR(got[2], x % 2 == 0 ? 0 : 220, kTolerance) << "blue at " << x;
    }
}

TEST(ExportJpeg, LowerQualityGivesASmallerStream)
{
    const Picture pic = noise();
    EXPECT_LT(encodeJpeg(pic.rows(), 10).size(), encodeJpeg(pic.rows(), 95).size());
}

TEST(ExportJpeg, EmptyPictureFailsWithTheLibraryMessageNumber)
{
    const Picture withRows(256, 192);
    const PictureRows empties[] = {
        {withRows.bytes.data(), 0, 192, withRows.stride},
        {withRows.bytes.data(), 256, 0, withRows.stride},
    };
    for (const PictureRows& empty : empties) {
        try {
            encodeJpeg(empty, 85);
            ADD_FAILURE() << empty.width << " x " << empty.height << " was encoded";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("JPEG error #", 0), 0u) << e.what();
            EXPECT_GT(std::string(e.what()).size(), std::string("JPEG error #").size()) << e.what();
        }
    }
}

// ---------------------------------------------------------------- writing

class ExportWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("pxw_export_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static Bytes contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

// The export command's order of work: the file is written only from a
// finished encoding.
void exportJpeg(const std::string& path, const PictureRows& picture, int quality)
{
    writeExportFile(path, encodeJpeg(picture, quality));
}

TEST_F(ExportWriteTest, FailedEncodingLeavesNoFile)
{
    const std::string path = (dir_ / "empty.jpg").string();
    EXPECT_THROW(exportJpeg(path, PictureRows{}, 85), PlatformError);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ExportWriteTest, MissingFolderCannotBeCreated)
{
    const std::string path = (dir_ / "no-such-dir" / "pic.bmp").string();
    try {
        writeExportFile(path, {1, 2, 3});
        ADD_FAILURE() << "written";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ExportWriteTest, WritingReplacesTheWholeOldContent)
{
    const fs::path path = dir_ / "pic.bmp";
    std::ofstream(path, std::ios::binary) << "an older and much longer file";
    const Bytes fresh = {'B', 'M', 0, 7};
    writeExportFile(path.string(), fresh);
    EXPECT_EQ(contents(path), fresh);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ExportWriteTest, ExportOntoALinkWritesTheFileItLeadsTo)
{
    fs::create_directories(dir_ / "shots");
    const Bytes fresh = {'B', 'M', 1, 2, 3};
    struct Case {
        const char* name;
        void (*makeLink)(const fs::path& file, const fs::path& link);
    };
    const Case cases[] = {
        {"symbolic", [](const fs::path&, const fs::path& link) { fs::create_symlink("shots/real.bmp", link); }},
        {"hard", [](const fs::path& file, const fs::path& link) { fs::create_hard_link(file, link); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "shots" / "real.bmp";
        const fs::path link = dir_ / "pic.bmp";
        std::ofstream(file, std::ios::binary) << "old picture";
        c.makeLink(file, link);
        writeExportFile(link.string(), fresh);
        EXPECT_EQ(contents(file), fresh);
        EXPECT_EQ(contents(link), fresh);
        EXPECT_TRUE(fs::equivalent(file, link));
        fs::remove(link);
        fs::remove(file);
    }
}

// Root may write any file, so this runs as another user: ctest runs it
// again as nobody.
using ExportWriteUnprivileged = ExportWriteTest;

TEST_F(ExportWriteUnprivileged, ReadOnlyFileCannotBeCreated)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file; ctest runs this case as nobody";
    const fs::path path = dir_ / "pic.bmp";
    std::ofstream(path, std::ios::binary) << "kept";
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    try {
        writeExportFile(path.string(), {'B', 'M'});
        ADD_FAILURE() << "written";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path.string());
    }
    EXPECT_EQ(contents(path), (Bytes{'k', 'e', 'p', 't'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace pxw
