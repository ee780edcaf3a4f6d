// The pictures of other sizes than 256 x 192: Timex hi-res (512 x 192 shown
// 512 x 384) and border screens (.bsc, .bmc4, 384 x 304). Each decoded pixel
// for pixel against a reference of its own that computes pixel (x, y) from
// the layout's address formulas, on bytes where the nearest wrong layouts
// (hi-res byte columns exchanged or side by side; the border's colours in
// the other order or read as if every row took 24 bytes; .bmc4's attribute
// tables exchanged or read one after the other) give other pictures; the
// switches on the border and on hi-res colours; recognition by length and
// the refusal of wrong lengths; ZIP members; and the export, pixwell-convert,
// --thumbnail, --list and the contact sheet's thumbnail at the picture's
// own size.
#include "core/convert/Converter.h"
#include "core/export/PictureExport.h"
#include "core/formats/Formats.h"
#include "core/picture/Picture.h"
#include "core/platform/PlatformError.h"
#include "core/sheet/Thumbnail.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/sources/Scans.h"
#include "core/view/ViewerState.h"
#include "support/PictureFiles.h"
#include "support/SpectrumFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <jpeglib.h>

namespace pxw {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// ---------------------------------------------------------------- reference

enum class Layout {
    HiRes,
    HiResColumnsExchanged,  // odd byte columns from the first bitmap
    HiResSideBySide,        // the two bitmaps as the left and right halves
    Bsc,
    BscNibblesExchanged,  // bits 3-5 colour the first 8 pixels
    BscFullRows,          // every border row taking 24 bytes
    Bmc4,
    Bmc4TablesExchanged,  // y & 4 = 0 from the second table
    Bmc4Sequential,       // one attribute row per four pixel rows, in order
};

using test::line;

bool isHiRes(Layout l) { return l <= Layout::HiResSideBySide; }
bool isBmc4(Layout l) { return l >= Layout::Bmc4; }

struct Size2 {
    int width;
    int height;
};

Size2 sizeOf(Layout l) { return isHiRes(l) ? Size2{512, 384} : Size2{384, 304}; }

// Hi-res pixel (x, y) of the 512 x 384 picture.
std::uint8_t hiResCode(Layout l, const Bytes& file, int x, int y)
{
    const int row = y / 2;
    std::size_t at = 0;
    switch (l) {
    case Layout::HiRes: at = ((x & 8) ? 6144 : 0) + line(row) + static_cast<std::size_t>(x / 16); break;
    case Layout::HiResColumnsExchanged: at = ((x & 8) ? 0 : 6144) + line(row) + static_cast<std::size_t>(x / 16); break;
    default: at = (x < 256 ? 0 : 6144) + line(row) + static_cast<std::size_t>((x / 8) % 32); break;
    }
    const bool ink = ((file[at] >> (7 - (x & 7))) & 1) != 0;
    const int inkColour = (file[12288] >> 3) & 7;
    const int entry = ink ? 8 + inkColour : 8 + (7 - inkColour);
    return static_cast<std::uint8_t>(entry | (ink ? 0x80 : 0));
}

// Screen pixel (x, y) of a border picture's screen part, in flash phase.
std::uint8_t screenCode(Layout l, const Bytes& file, int x, int y, int phase)
{
    std::size_t attrAt = 6144 + static_cast<std::size_t>((y / 8) * 32 + x / 8);
    if (l == Layout::Bmc4)
        attrAt = ((y & 4) ? 6912 : 6144) + static_cast<std::size_t>((y / 8) * 32 + x / 8);
    else if (l == Layout::Bmc4TablesExchanged)
        attrAt = ((y & 4) ? 6144 : 6912) + static_cast<std::size_t>((y / 8) * 32 + x / 8);
    else if (l == Layout::Bmc4Sequential)
        attrAt = 6144 + static_cast<std::size_t>((y / 4) * 32 + x / 8);
    const std::uint8_t attr = file[attrAt];
    const bool ink = ((file[line(y) + static_cast<std::size_t>(x / 8)] >> (7 - (x & 7))) & 1) != 0;
    int inkColour = attr & 7;
    int paperColour = (attr >> 3) & 7;
    if (phase == 1 && (attr & 0x80) != 0)
        std::swap(inkColour, paperColour);
    const int entry = (ink ? inkColour : paperColour) + ((attr & 0x40) ? 8 : 0);
    return static_cast<std::uint8_t>(entry | (ink ? 0x80 : 0));
}

// Border pixel (x, y): which of the border's bytes colours it, and with
// which three bits; a paper code of a normal colour.
std::uint8_t borderCode(Layout l, const Bytes& file, int x, int y)
{
    const std::size_t borderFrom = isBmc4(l) ? 7680 : 6912;
    std::size_t index = 0;
    if (l == Layout::BscFullRows)
        index = static_cast<std::size_t>(y * 24 + x / 16);
    else if (y < 64)
        index = static_cast<std::size_t>(y * 24 + x / 16);
    else if (y < 256)
        index = static_cast<std::size_t>(64 * 24 + (y - 64) * 8 + (x < 64 ? x / 16 : 4 + (x - 320) / 16));
    else
        index = static_cast<std::size_t>(64 * 24 + 192 * 8 + (y - 256) * 24 + x / 16);
    // A wrong layout may address past the end: that reads as 0.
    const std::uint8_t b = borderFrom + index < file.size() ? file[borderFrom + index] : 0;
    const bool first = (x % 16) < 8;
    const bool low = l == Layout::BscNibblesExchanged ? !first : first;
    return static_cast<std::uint8_t>(low ? b & 7 : (b >> 3) & 7);
}

std::vector<std::uint8_t> expectedCodes(Layout l, const Bytes& file, int phase)
{
    const Size2 s = sizeOf(l);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (isHiRes(l))
                out.push_back(hiResCode(l, file, x, y));
            else if (x >= 64 && x < 320 && y >= 64 && y < 256)
                out.push_back(screenCode(l, file, x - 64, y - 64, phase));
            else
                out.push_back(borderCode(l, file, x, y));
        }
    }
    return out;
}

Bytes noise(std::size_t size, std::uint32_t seed) { return test::noise(size, seed, 7); }

struct FormatCase {
    const char* name;
    std::size_t size;
    Layout layout;
    std::vector<Layout> nearest;
    const char* row;
};

const std::vector<FormatCase>& formatCases()
{
    static const std::vector<FormatCase> cases = {
        {"art.scr",
         12289,
         Layout::HiRes,
         {Layout::HiResColumnsExchanged, Layout::HiResSideBySide},
         "Timex hi-res picture"},
        {"art", 12289, Layout::HiRes, {Layout::HiResColumnsExchanged}, "Timex hi-res picture"},
        {"art.bin", 12289, Layout::HiRes, {Layout::HiResColumnsExchanged}, "Timex hi-res picture"},
        {"art.bsc", 11136, Layout::Bsc, {Layout::BscNibblesExchanged, Layout::BscFullRows}, "Border screen"},
        {"ART.BSC", 11136, Layout::Bsc, {Layout::BscNibblesExchanged, Layout::BscFullRows}, "Border screen"},
        {"art.bmc4",
         11904,
         Layout::Bmc4,
         {Layout::Bmc4TablesExchanged, Layout::Bmc4Sequential},
         "Border multicolour picture"},
        {"art.BMC4", 11904, Layout::Bmc4, {Layout::Bmc4TablesExchanged}, "Border multicolour picture"},
    };
    return cases;
}

// ---------------------------------------------------------------- files

struct TempFolder : test::TempFolder {
    TempFolder() : test::TempFolder("pxw-other-sizes-") {}
};

using Decoded = test::DecodedPicture;
using test::decodeBmp;
using test::decodePng;
using test::differences;

Size2 jpegSize(const Bytes& file)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_read_header(&cinfo, TRUE);
    const Size2 s{static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height)};
    jpeg_destroy_decompress(&cinfo);
    return s;
}

using test::fileBytes;

// The default palette's colours of codes (width x height of them), each
// pixel repeated scale times each way, blue-green-red.
Bytes expectedBgr(const std::vector<std::uint8_t>& codes, Size2 size, int scale)
{
    const Palette palette = defaultPalette();
    Bytes out;
    for (int y = 0; y < size.height * scale; ++y) {
        for (int x = 0; x < size.width * scale; ++x) {
            const int entry = codes[static_cast<std::size_t>((y / scale) * size.width + x / scale)] & 0x7F;
            out.insert(out.end(), palette.begin() + entry * 3, palette.begin() + entry * 3 + 3);
        }
    }
    return out;
}

std::vector<std::string> scanned(const std::string& path)
{
    EntryList list;
    Selection selection;
    scanSource(list, path, selection);
    return list.entries();
}

// ---------------------------------------------------------------- tests

TEST(OtherSizePictures, EachFormatIsItsOwnLayoutAndNotItsNearestOnes)
{
    std::uint32_t seed = 0;
    for (const FormatCase& c : formatCases()) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size));
        const Bytes file = noise(c.size, ++seed);
        const Picture p = decodePicture(c.name, file);
        const Size2 size = sizeOf(c.layout);
        ASSERT_EQ(p.width, size.width);
        ASSERT_EQ(p.height, size.height);
        EXPECT_TRUE(p.hasColour);
        EXPECT_EQ(p.fixedColours, isHiRes(c.layout));
        EXPECT_FALSE(p.cutShort);
        EXPECT_EQ(p.sourceBytes, c.size);
        EXPECT_EQ(differences(p.pixels, expectedCodes(c.layout, file, 0)), 0);
        if (isHiRes(c.layout))
            EXPECT_TRUE(p.flashPixels.empty());
        else
            EXPECT_EQ(differences(p.flashPixels, expectedCodes(c.layout, file, 1)), 0);
        for (const Layout wrong : c.nearest)
            EXPECT_GT(differences(p.pixels, expectedCodes(wrong, file, 0)), 1000) << static_cast<int>(wrong);
        const PictureFormat* row = pictureFormatOf(c.name, file);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->name, c.row);
    }
}

// Every ink colour of byte 12288 (its other bits ignored) gives that bright
// ink on the bright complement as paper; Color and Brightness cannot switch
// them, in the window or elsewhere, while Inverse still applies.
TEST(OtherSizePictures, HiResColourPairIsFixed)
{
    for (int ink = 0; ink < 8; ++ink) {
        SCOPED_TRACE(ink);
        Bytes file(12289, 0);
        file[0] = 0x80;     // pixel (0, 0) ink
        file[6144] = 0x01;  // pixel (15, 0) ink, from the odd byte column
        file[12288] = static_cast<std::uint8_t>(ink << 3 | 0xC7);
        const Picture p = decodePicture("hires.scr", file);
        EXPECT_EQ(p.pixels[0], 0x80 | (8 + ink));
        EXPECT_EQ(p.pixels[15], 0x80 | (8 + ink));
        EXPECT_EQ(p.pixels[512 + 15], 0x80 | (8 + ink));  // the row's second showing
        EXPECT_EQ(p.pixels[1], 8 + (7 - ink));
        EXPECT_EQ(p.pixels[2 * 512], 8 + (7 - ink));

        const DisplayOptions off{false, false, false};
        const DisplayOptions shown = shownOptions(p, off);
        EXPECT_TRUE(shown.color);
        EXPECT_TRUE(shown.brightness);
        EXPECT_FALSE(shown.inverse);
        EXPECT_TRUE(shownOptions(p, {false, false, true}).inverse);
        EXPECT_TRUE(sampledPicture(p, 2).fixedColours);

        ViewerState viewer;
        viewer.showLoadedPicture(p);
        EXPECT_FALSE(viewer.coloursSwitchable());
        EXPECT_TRUE(viewer.displayOptions().color);
        EXPECT_TRUE(viewer.displayOptions().brightness);
    }
}

// The border is paper of the normal colours: Color off shows it black,
// Brightness off leaves it, Inverse gives 15 - k; it never flashes while
// the screen inside flashes per attribute.
TEST(OtherSizePictures, BorderFollowsTheSwitchesAsPaper)
{
    for (const char* name : {"b.bsc", "b.bmc4"}) {
        SCOPED_TRACE(name);
        const bool bmc4 = std::string(name) == "b.bmc4";
        Bytes file(bmc4 ? 11904 : 11136, 0);
        const std::size_t border = bmc4 ? 7680 : 6912;
        std::fill(file.begin() + static_cast<std::ptrdiff_t>(border), file.end(), std::uint8_t{2 | 5 << 3});
        file[6144] = 0x80 | 0x40 | 1 << 3 | 6;  // cell (0, 0): flashing, bright
        const Picture p = decodePicture(name, file);
        ASSERT_EQ(p.flashPixels.size(), p.pixels.size());
        const struct {
            DisplayOptions options;
            int first;   // pixel (0, 0)
            int second;  // pixel (8, 0)
        } cases[] = {
            {{true, true, false}, 2, 5},
            {{true, false, false}, 2, 5},
            {{false, true, false}, 0, 0},
            {{true, true, true}, 13, 10},
        };
        for (const auto& c : cases) {
            const auto table = shownIndexTable(c.options);
            EXPECT_EQ(table[p.pixels[0]], c.first);
            EXPECT_EQ(table[p.pixels[8]], c.second);
            EXPECT_EQ(table[p.flashPixels[0]], c.first);
        }
        // The screen's cell (0, 0) at (64, 64): paper 1 bright, flashing to 6.
        const std::size_t at = 64 * 384 + 64;
        EXPECT_EQ(p.pixels[at], 9);
        EXPECT_EQ(p.flashPixels[at], 14);
        int flashing = 0;
        for (std::size_t i = 0; i < p.pixels.size(); ++i)
            flashing += p.pixels[i] != p.flashPixels[i];
        EXPECT_EQ(flashing, bmc4 ? 32 : 64);  // the cell, or its upper four rows
    }
}

// A .scr (and a name that says nothing) of 12289 bytes is Timex hi-res;
// one byte either side and the border screens' lengths keep the standard
// screen's rule; a .bsc or .bmc4 is one by its extension alone.
TEST(OtherSizePictures, RecognitionByLength)
{
    TempFolder folder;
    const struct {
        const char* name;
        std::size_t length;
        const char* row;
    } cases[] = {
        {"pic.scr", 12289, "Timex hi-res picture"},
        {"PIC.S", 12289, "Timex hi-res picture"},
        {"pic", 12289, "Timex hi-res picture"},
        {"pic.dat", 12289, "Timex hi-res picture"},
        {"pic.scr", 12290, "Spectrum screen"},
        {"pic", 12290, "Spectrum screen"},
        {"pic.scr", 11136, "Spectrum screen"},
        {"pic", 11136, "Spectrum screen"},
        {"pic.scr", 11904, "Spectrum screen"},
        {"pic.bsc", 11136, "Border screen"},
        {"pic.Bmc4", 11904, "Border multicolour picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.length));
        const Bytes file = noise(c.length, static_cast<std::uint32_t>(c.length));
        const PictureFormat* row = pictureFormatOf(c.name, file);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->name, c.row);
        const Picture p = readEntryPicture(folder.write(c.name, file));
        EXPECT_EQ(p, row->decode(file));
        EXPECT_EQ(p.width, std::string(c.row) == "Spectrum screen"        ? 256
                           : std::string(c.row) == "Timex hi-res picture" ? 512
                                                                          : 384);
    }
}

TEST(OtherSizePictures, ZipMembersAreRecognisedAlike)
{
    TempFolder folder;
    const Bytes bsc = noise(11136, 1);
    const Bytes bmc4 = noise(11904, 2);
    const Bytes hires = noise(12289, 3);
    const std::string zip = folder.path("art.zip");
    test::writeZip(zip, {{"a.bsc", bsc}, {"b.bmc4", bmc4}, {"noname", hires}});
    const std::vector<std::string> entries = scanned(zip);
    ASSERT_EQ(entries.size(), 3u);
    const struct {
        Layout layout;
        const Bytes& file;
    } expected[] = {{Layout::Bsc, bsc}, {Layout::Bmc4, bmc4}, {Layout::HiRes, hires}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(entries[i]);
        const Picture p = readEntryPicture(entries[i]);
        EXPECT_EQ(differences(p.pixels, expectedCodes(expected[i].layout, expected[i].file, 0)), 0);
    }
}

// The export (PNG and BMP pixel for pixel at 1x and 2x, and 8x for one
// format; JPEG's size)
// and pixwell-convert at scale 2 hold the picture at its own size.
TEST(OtherSizePictures, ExportAndConvertDecodeBackAtTheirOwnSize)
{
    TempFolder folder;
    std::uint32_t seed = 40;
    for (const FormatCase& c : formatCases()) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size));
        const Bytes file = noise(c.size, ++seed);
        const Size2 size = sizeOf(c.layout);
        ExportSource source;
        source.picture = decodePicture(c.name, file);
        // 8x once: the largest scale's arithmetic is the same for every size.
        const std::vector<int> scales =
            std::string(c.name) == "art.bsc" ? std::vector<int>{1, 2, 8} : std::vector<int>{1, 2};
        for (const int scale : scales) {
            SCOPED_TRACE(scale);
            const Bytes want = expectedBgr(expectedCodes(c.layout, file, 0), size, scale);
            const Decoded png = decodePng(encodeExport(ExportFormat::Png, source, scale));
            EXPECT_EQ(png.width, size.width * scale);
            EXPECT_EQ(png.height, size.height * scale);
            EXPECT_TRUE(png.bgr == want);
            const Decoded bmp = decodeBmp(encodeExport(ExportFormat::Bmp, source, scale));
            EXPECT_EQ(bmp.width, size.width * scale);
            EXPECT_TRUE(bmp.bgr == want);
            const Size2 jpeg = jpegSize(encodeExport(ExportFormat::Jpeg, source, scale));
            EXPECT_EQ(jpeg.width, size.width * scale);
            EXPECT_EQ(jpeg.height, size.height * scale);
        }

        const std::string sub = "run" + std::to_string(seed);
        const std::string input = folder.write(sub + "/" + c.name, file);
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(runConvert({"-s", "2", "-o", folder.path(sub + "/out"), input}, out, err, false), kExitConverted)
            << err.str();
        const std::string stem = fs::path(c.name).stem().string();
        const Decoded converted = decodePng(fileBytes(folder.path(sub + "/out/" + stem + ".png")));
        EXPECT_EQ(converted.width, size.width * 2);
        EXPECT_EQ(converted.height, size.height * 2);
        EXPECT_TRUE(converted.bgr == expectedBgr(expectedCodes(c.layout, file, 0), size, 2));
    }
}

// --thumbnail and the contact sheet fit the picture into their box, sampled
// by a whole divisor and centred; --list names the file's size, not mono.
TEST(OtherSizePictures, ThumbnailsSheetAndListFitThePicture)
{
    TempFolder folder;
    const Palette palette = defaultPalette();
    const struct {
        const char* name;
        std::size_t size;
        Layout layout;
        Size2 thumbnail128;  // --thumbnail 128
        int sheetDivisor;    // in the sheet's 128 x 96 box (1/2 x)
    } cases[] = {
        {"t.bsc", 11136, Layout::Bsc, {128, 101}, 4},
        {"t.bmc4", 11904, Layout::Bmc4, {128, 101}, 4},
        {"t.scr", 12289, Layout::HiRes, {128, 96}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = noise(c.size, 9);
        const std::string input = folder.write(c.name, file);
        const std::vector<std::uint8_t> codes = expectedCodes(c.layout, file, 0);
        const Size2 size = sizeOf(c.layout);

        std::ostringstream out;
        std::ostringstream err;
        const std::string thumb = folder.path(std::string(c.name) + ".png");
        ASSERT_EQ(runConvert({"--thumbnail", "128", input, thumb}, out, err, false), kExitConverted) << err.str();
        const Decoded t = decodePng(fileBytes(thumb));
        EXPECT_EQ(t.width, c.thumbnail128.width);
        EXPECT_EQ(t.height, c.thumbnail128.height);

        const Picture p = decodePicture(c.name, file);
        std::vector<std::uint32_t> box(128 * 96);
        drawThumbnail(p, palette, 0, DisplayOptions{}, 2, 128, 96, box.data(), 128);
        const int w = size.width / c.sheetDivisor;
        const int h = size.height / c.sheetDivisor;
        const int left = (128 - w) / 2;
        const int top = (96 - h) / 2;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 128; ++x) {
                std::uint32_t want = 0xFF000000u;
                if (x >= left && x < left + w && y >= top && y < top + h) {
                    const int entry = codes[static_cast<std::size_t>((y - top) * c.sheetDivisor * size.width +
                                                                     (x - left) * c.sheetDivisor)] &
                                      0x7F;
                    const std::uint8_t* bgr = &palette[static_cast<std::size_t>(entry) * 3];
                    want |= std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
                }
                ASSERT_EQ(box[static_cast<std::size_t>(y * 128 + x)], want) << x << "," << y;
            }
        }

        std::ostringstream listed;
        ASSERT_EQ(runConvert({"--list", input}, listed, err, false), kExitConverted) << err.str();
        EXPECT_NE(listed.str().find("\t0\t" + std::to_string(c.size) + "\n"), std::string::npos) << listed.str();
        EXPECT_EQ(listed.str().find("mono"), std::string::npos) << listed.str();
    }
}

}  // namespace
}  // namespace pxw
