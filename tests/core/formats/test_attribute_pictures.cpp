// The 256 x 192 pictures coloured by attributes beside the standard screen
// (multicolour 8x1, 8x1 linear, 8x2 and 8x4, Timex hi-colour, attributes
// only): each decoded pixel for pixel against a small reference of its own
// that computes pixel (x, y) from the layout's address formulas, on bytes
// where the format's nearest wrong layout gives another picture; FLASH and
// BRIGHT per attribute; how a .scr (or a name without a known extension) is
// told by its length; the refusal of a wrong length; loose, zipped and
// gzipped files read through the scan every opening goes through; and the
// export and pixwell-convert of each at scale 2, decoded back.
#include "core/convert/Converter.h"
#include "core/export/PictureExport.h"
#include "core/formats/Formats.h"
#include "core/formats/StandardScreen.h"
#include "core/picture/Picture.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/sources/Scans.h"
#include "support/PictureFiles.h"
#include "support/SpectrumFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>


namespace pxw {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// ---------------------------------------------------------------- reference

enum class Layout { Standard, Mlt, Mc, TimexHiColour, Ifl8x2, Multicolour8x4, Atr, AtrOtherSquares };

// The display's row offset of row y.
using test::line;

// Where pixel (x, y)'s attribute lies in a file of layout.
std::size_t attributeAt(Layout layout, int x, int y)
{
    const auto c = static_cast<std::size_t>(x / 8);
    const auto row = static_cast<std::size_t>(y);
    switch (layout) {
    case Layout::Standard: return 6144 + (row / 8) * 32 + c;
    case Layout::Mlt:
    case Layout::Mc: return 6144 + row * 32 + c;
    case Layout::TimexHiColour: return 6144 + line(y) + c;
    case Layout::Ifl8x2: return 6144 + (row / 2) * 32 + c;
    case Layout::Multicolour8x4: return 6144 + (row / 4) * 32 + c;
    case Layout::Atr:
    case Layout::AtrOtherSquares: return (row / 8) * 32 + c;
    }
    return 0;
}

bool isInk(Layout layout, const Bytes& file, int x, int y)
{
    const int bit = 7 - (x & 7);
    switch (layout) {
    case Layout::Atr: return ((x + y) & 1) != 0;
    case Layout::AtrOtherSquares: return ((x + y) & 1) == 0;
    case Layout::Mc: return ((file[static_cast<std::size_t>(y * 32 + x / 8)] >> bit) & 1) != 0;
    default: return ((file[line(y) + static_cast<std::size_t>(x / 8)] >> bit) & 1) != 0;
    }
}

// Pixel (x, y)'s code in flash phase: its palette entry (ink or paper,
// 8 more when bright; exchanged in phase 1 where the flash bit is set), 0x80
// for an ink pixel. A byte past the end of file reads as 7.
std::uint8_t expectedCode(Layout layout, const Bytes& file, int x, int y, int phase)
{
    const std::size_t at = attributeAt(layout, x, y);
    const std::uint8_t attr = at < file.size() ? file[at] : 7;
    const bool ink = isInk(layout, file, x, y);
    int ink3 = attr & 7;
    int paper3 = (attr >> 3) & 7;
    if (phase == 1 && (attr & 0x80) != 0)
        std::swap(ink3, paper3);
    const int entry = (ink ? ink3 : paper3) + ((attr & 0x40) != 0 ? 8 : 0);
    return static_cast<std::uint8_t>(entry | (ink ? 0x80 : 0));
}

std::vector<std::uint8_t> expectedCodes(Layout layout, const Bytes& file, int phase)
{
    std::vector<std::uint8_t> out;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            out.push_back(expectedCode(layout, file, x, y, phase));
    return out;
}

// How many pixels of got differ from want (both 256 x 192 codes).
Bytes noise(std::size_t size, std::uint32_t seed) { return test::noise(size, seed, 1); }

Layout layoutOfName(const std::string& rowName)
{
    if (rowName == "Multicolour 8x1 picture")
        return Layout::Mlt;
    if (rowName == "Linear multicolour 8x1 picture")
        return Layout::Mc;
    if (rowName == "Timex hi-colour picture")
        return Layout::TimexHiColour;
    if (rowName == "Multicolour 8x2 picture")
        return Layout::Ifl8x2;
    if (rowName == "Multicolour 8x4 picture")
        return Layout::Multicolour8x4;
    if (rowName == "Attributes-only picture")
        return Layout::Atr;
    return Layout::Standard;
}

// Each format by a name it comes under, its size, and the layouts that a
// mistaken reader would take it for.
struct FormatCase {
    const char* name;
    std::size_t size;
    Layout layout;
    std::vector<Layout> nearest;
};

const std::vector<FormatCase>& formatCases()
{
    static const std::vector<FormatCase> cases = {
        {"art.mlt", 12288, Layout::Mlt, {Layout::TimexHiColour, Layout::Mc}},
        {"art.MLT", 12288, Layout::Mlt, {Layout::TimexHiColour, Layout::Mc}},
        {"art.mc", 12288, Layout::Mc, {Layout::Mlt, Layout::TimexHiColour}},
        {"art.scr", 12288, Layout::TimexHiColour, {Layout::Mlt, Layout::Mc}},
        {"art", 12288, Layout::TimexHiColour, {Layout::Mlt, Layout::Mc}},
        {"art.ifl", 9216, Layout::Ifl8x2, {Layout::Multicolour8x4, Layout::Mlt}},
        {"art.Ifl", 7680, Layout::Multicolour8x4, {Layout::Ifl8x2, Layout::Standard}},
        {"art.scr", 7680, Layout::Multicolour8x4, {Layout::Ifl8x2, Layout::Standard}},
        {"art.bin", 7680, Layout::Multicolour8x4, {Layout::Ifl8x2, Layout::Standard}},
        {"art.atr", 768, Layout::Atr, {Layout::AtrOtherSquares}},
        {"art.53C", 768, Layout::Atr, {Layout::AtrOtherSquares}},
        {"art.scr", 6912, Layout::Standard, {Layout::Multicolour8x4}},
    };
    return cases;
}

// ---------------------------------------------------------------- files

struct TempFolder : test::TempFolder {
    TempFolder() : test::TempFolder("pxw-attr-pictures-") {}
};

// The entries that opening path lists (F3, a drop, the command line).
std::vector<std::string> scanned(const std::string& path)
{
    EntryList list;
    Selection selection;
    scanSource(list, path, selection);
    return list.entries();
}

using Png = test::DecodedPicture;
using test::decodePng;
using test::differences;

using test::fileBytes;

// The default palette's colours of codes (phase 0, every switch as it
// starts), each pixel repeated scale times each way, blue-green-red.
Bytes expectedBgr(const std::vector<std::uint8_t>& codes, int scale)
{
    const Palette palette = defaultPalette();
    Bytes out;
    for (int y = 0; y < 192 * scale; ++y) {
        for (int x = 0; x < 256 * scale; ++x) {
            const int entry = codes[static_cast<std::size_t>((y / scale) * 256 + x / scale)] & 0x7F;
            out.insert(out.end(), palette.begin() + entry * 3, palette.begin() + entry * 3 + 3);
        }
    }
    return out;
}

// ---------------------------------------------------------------- tests

TEST(AttributePictures, EachFormatIsItsOwnLayoutAndNotItsNearestOnes)
{
    std::uint32_t seed = 0;
    for (const FormatCase& c : formatCases()) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size));
        const Bytes file = noise(c.size, ++seed);
        const Picture p = decodePicture(c.name, file);
        ASSERT_EQ(p.width, 256);
        ASSERT_EQ(p.height, 192);
        EXPECT_TRUE(p.hasColour);
        EXPECT_FALSE(p.cutShort);
        EXPECT_EQ(p.sourceBytes, c.size);
        EXPECT_EQ(differences(p.pixels, expectedCodes(c.layout, file, 0)), 0);
        EXPECT_EQ(differences(p.flashPixels, expectedCodes(c.layout, file, 1)), 0);
        for (const Layout wrong : c.nearest)
            EXPECT_GT(differences(p.pixels, expectedCodes(wrong, file, 0)), 1000) << static_cast<int>(wrong);
        // The table names the same row.
        const PictureFormat* row = pictureFormatOf(c.name, file);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(layoutOfName(std::string(row->name)), c.layout);
    }
}

// One attribute with FLASH and BRIGHT among steady ones flashes exactly the
// pixels it colours, in bright colours; with none flashing there is no
// flash frame.
TEST(AttributePictures, FlashAndBrightArePerAttribute)
{
    for (const FormatCase& c : formatCases()) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size));
        Bytes file = noise(c.size, 77);
        const std::size_t attributesFrom = c.layout == Layout::Atr ? 0 : 6144;
        for (std::size_t i = attributesFrom; i < c.size; ++i)
            file[i] = static_cast<std::uint8_t>(file[i] & 0x3F);  // steady, not bright
        const Picture steady = decodePicture(c.name, file);
        EXPECT_TRUE(steady.flashPixels.empty());
        EXPECT_EQ(differences(steady.pixels, expectedCodes(c.layout, file, 0)), 0);

        const std::size_t chosen = attributeAt(c.layout, 100, 77);
        file[chosen] = 0x80 | 0x40 | (5 << 3) | 2;  // flash, bright, cyan paper, red ink
        const Picture flashing = decodePicture(c.name, file);
        ASSERT_EQ(flashing.flashPixels.size(), flashing.pixels.size());
        int coloured = 0;
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 256; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * 256 + x);
                const bool mine = attributeAt(c.layout, x, y) == chosen;
                coloured += mine;
                const bool ink = (flashing.pixels[i] & 0x80) != 0;
                ASSERT_EQ(flashing.pixels[i] & 0x7F, mine ? (ink ? 10 : 13) : steady.pixels[i] & 0x7F) << x << "," << y;
                ASSERT_EQ(flashing.flashPixels[i] & 0x7F, mine ? (ink ? 13 : 10) : steady.pixels[i] & 0x7F)
                    << x << "," << y;
                ASSERT_EQ(flashing.flashPixels[i] & 0x80, flashing.pixels[i] & 0x80);  // ink stays ink
            }
        }
        const int rows = c.layout == Layout::Mlt || c.layout == Layout::Mc || c.layout == Layout::TimexHiColour ? 1
                         : c.layout == Layout::Ifl8x2                                                           ? 2
                         : c.layout == Layout::Multicolour8x4                                                   ? 4
                                                                                                                : 8;
        EXPECT_EQ(coloured, 8 * rows);
    }
}

// A .scr (and a name whose extension says nothing) is told by its length;
// every length but the ULA+, multicolour 8x4 and Timex hi-colour ones keeps
// the standard screen's rule: its first 6912 bytes, what it lacks blank.
TEST(AttributePictures, ScreenLengthsTable)
{
    TempFolder folder;
    const struct {
        std::size_t length;
        const char* recognisedAs;
    } lengths[] = {
        {0, "Spectrum screen"},
        {100, "Spectrum screen"},
        {6143, "Spectrum screen"},
        {6144, "Spectrum screen"},
        {6912, "Spectrum screen"},
        {6913, "Spectrum screen"},
        {6976, "ULA+ screen"},
        {7679, "Spectrum screen"},
        {7680, "Multicolour 8x4 picture"},
        {7681, "Spectrum screen"},
        {9216, "Spectrum screen"},
        {12287, "Spectrum screen"},
        {12288, "Timex hi-colour picture"},
        {12290, "Spectrum screen"},  // 12289 is Timex hi-res: test_other_size_pictures.cpp
        {20000, "Spectrum screen"},
    };
    for (const char* name : {"pic.scr", "PIC.SCR", "pic.s", "pic", "pic.dat"}) {
        for (const auto& l : lengths) {
            SCOPED_TRACE(std::string(name) + " of " + std::to_string(l.length));
            const Bytes file = noise(l.length, static_cast<std::uint32_t>(l.length));
            const PictureFormat* row = pictureFormatOf(name, file);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->name, l.recognisedAs);
            // Read from disk as opening it does, with only as much read as
            // recognition needs.
            const std::string path = folder.write(name, file);
            const Picture p = readEntryPicture(path);
            const Layout layout = layoutOfName(l.recognisedAs);
            if (std::string(l.recognisedAs) == "ULA+ screen") {
                // The standard screen it also is, and its own palette's codes.
                EXPECT_EQ(p.pixels, decodeStandardScreen(std::span(file).first(6912)).pixels);
                EXPECT_EQ(p.ownPixels.size(), p.pixels.size());
                EXPECT_EQ(p.ownPalette.size(), 64u);
                EXPECT_EQ(p.sourceBytes, l.length);
            } else if (layout == Layout::Standard) {
                EXPECT_EQ(p, decodeStandardScreen(std::span(file).first(std::min<std::size_t>(file.size(), 6912))));
            } else {
                EXPECT_EQ(differences(p.pixels, expectedCodes(layout, file, 0)), 0);
                EXPECT_EQ(p.sourceBytes, l.length);
            }
        }
    }
}

// A picture extension with a length its formats do not have is refused by
// one message that names the file, its length and the lengths expected.
TEST(AttributePictures, WrongLengthsAreRefusedWithTheirSize)
{
    TempFolder folder;
    const struct {
        const char* name;
        std::size_t length;
        const char* message;
    } cases[] = {
        {"pic.mlt", 12000, "pic.mlt is not a multicolour picture: 12000 bytes, expected 12288"},
        {"pic.mlt", 12289, "pic.mlt is not a multicolour picture: 12289 bytes, expected 12288"},
        {"pic.MLT", 6912, "pic.MLT is not a multicolour picture: 6912 bytes, expected 12288"},
        {"pic.mc", 0, "pic.mc is not a multicolour picture: 0 bytes, expected 12288"},
        {"pic.ifl", 8000, "pic.ifl is not a multicolour picture: 8000 bytes, expected 9216 or 7680"},
        {"pic.ifl", 12288, "pic.ifl is not a multicolour picture: 12288 bytes, expected 9216 or 7680"},
        {"pic.atr", 769, "pic.atr is not an attributes-only picture: 769 bytes, expected 768"},
        {"pic.53c", 6912, "pic.53c is not an attributes-only picture: 6912 bytes, expected 768"},
        {"big.mlt", 100000, "big.mlt is not a multicolour picture: 100000 bytes, expected 12288"},
        {"pic.bsc", 11135, "pic.bsc is not a border screen: 11135 bytes, expected 11136"},
        {"pic.bsc", 11904, "pic.bsc is not a border screen: 11904 bytes, expected 11136"},
        {"pic.BSC", 6912, "pic.BSC is not a border screen: 6912 bytes, expected 11136"},
        {"pic.bsc", 0, "pic.bsc is not a border screen: 0 bytes, expected 11136"},
        {"pic.bmc4", 11136, "pic.bmc4 is not a border multicolour picture: 11136 bytes, expected 11904"},
        {"pic.bmc4", 11905, "pic.bmc4 is not a border multicolour picture: 11905 bytes, expected 11904"},
        {"big.bsc", 100000, "big.bsc is not a border screen: 100000 bytes, expected 11136"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.write(c.name, noise(c.length, 5));
        EXPECT_EQ(pictureFormatOf(c.name, fileBytes(path)), nullptr);
        try {
            readEntryPicture(path);
            ADD_FAILURE() << "read " << c.length << " bytes";
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Inside a ZIP and a .gz the same rows decide: a member is a picture by its
// extension, or by its size when its name says nothing.
TEST(AttributePictures, ZipAndGzipMembersAreRecognisedAlike)
{
    TempFolder folder;
    const Bytes mlt = noise(12288, 1);
    const Bytes timex = noise(12288, 2);
    const Bytes multi8x4 = noise(7680, 3);
    const Bytes atr = noise(768, 4);
    const std::string zip = folder.path("art.zip");
    test::writeZip(zip, {{"a.mlt", mlt},
                         {"b.scr", timex},
                         {"noname", multi8x4},
                         {"readme.txt", Bytes{'h', 'i'}},
                         {"c.53c", atr},
                         {"short.mlt", Bytes(100, 1)}});
    const std::vector<std::string> entries = scanned(zip);
    ASSERT_EQ(entries.size(), 5u);  // not the text
    const struct {
        Layout layout;
        const Bytes& file;
    } expected[] = {
        {Layout::Mlt, mlt}, {Layout::TimexHiColour, timex}, {Layout::Multicolour8x4, multi8x4}, {Layout::Atr, atr}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(entries[i]);
        const Picture p = readEntryPicture(entries[i]);
        EXPECT_EQ(differences(p.pixels, expectedCodes(expected[i].layout, expected[i].file, 0)), 0);
        EXPECT_EQ(differences(p.flashPixels, expectedCodes(expected[i].layout, expected[i].file, 1)), 0);
    }
    try {
        readEntryPicture(entries[4]);
        ADD_FAILURE() << "read the short member";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "short.mlt is not a multicolour picture: 100 bytes, expected 12288");
    }

    const std::string gz = folder.write("pic.mlt.gz", test::gzipOf(mlt));
    const std::vector<std::string> inGz = scanned(gz);
    ASSERT_EQ(inGz.size(), 1u);
    const Picture p = readEntryPicture(inGz.front());
    EXPECT_EQ(differences(p.pixels, expectedCodes(Layout::Mlt, mlt, 0)), 0);
    EXPECT_EQ(differences(p.flashPixels, expectedCodes(Layout::Mlt, mlt, 1)), 0);
}

// The window's export (F2) and pixwell-convert write each format at scale 2
// as its reference colours, pixel for pixel.
TEST(AttributePictures, ExportAndConvertAtScaleTwoDecodeBack)
{
    TempFolder folder;
    std::uint32_t seed = 40;
    for (const FormatCase& c : formatCases()) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size));
        const Bytes file = noise(c.size, ++seed);
        const Bytes want = expectedBgr(expectedCodes(c.layout, file, 0), 2);

        ExportSource source;
        source.picture = decodePicture(c.name, file);
        const Png exported = decodePng(encodeExport(ExportFormat::Png, source, 2));
        EXPECT_EQ(exported.width, 512);
        EXPECT_EQ(exported.height, 384);
        EXPECT_TRUE(exported.bgr == want);

        const std::string sub = "run" + std::to_string(seed);
        const std::string input = folder.write(sub + "/" + c.name, file);
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(runConvert({"-s", "2", "-o", folder.path(sub + "/out"), input}, out, err, false), kExitConverted)
            << err.str();
        const std::string stem = fs::path(c.name).stem().string();
        const Png converted = decodePng(fileBytes(folder.path(sub + "/out/" + stem + ".png")));
        EXPECT_EQ(converted.width, 512);
        EXPECT_TRUE(converted.bgr == want);
    }
}

// A wrong length fails that input alone, named with its message, and the
// others still convert.
TEST(AttributePictures, ConvertRefusesAWrongLengthAlone)
{
    TempFolder folder;
    const std::string good = folder.write("good.mlt", noise(12288, 9));
    const std::string bad = folder.write("bad.mlt", noise(12000, 9));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runConvert({"-o", folder.path("out"), bad, good}, out, err, false), kExitFailed);
    EXPECT_NE(err.str().find("bad.mlt is not a multicolour picture: 12000 bytes, expected 12288"), std::string::npos)
        << err.str();
    EXPECT_TRUE(fs::exists(folder.path("out/good.png")));
    EXPECT_FALSE(fs::exists(folder.path("out/bad.png")));
}

// Every picture row is reached by a file named with one of its extensions
// (or the standard screen's, for a row recognised by size) and of its size,
// noise or noise behind a MultiArtist header: the names and lengths the
// picture fuzz target makes from the table reach them all.
TEST(AttributePictures, EveryPictureRowIsReachedByANameAndLength)
{
    const PictureFormat& standard = standardScreenFormat();
    for (const PictureFormat* row : pictureFormats()) {
        if (row->name == "Hobeta file")
            continue;  // by its header, the Hobeta tests' own
        const std::size_t size = row->exactBytes != 0 ? row->exactBytes : row->fileBytes;
        std::vector<Bytes> files = {noise(size, 1)};
        for (const int height : {1, 2, 4, 8})
            files.push_back(test::multiArtistFile(size, height, 1));
        std::vector<std::string_view> extensions(row->extensions.begin(), row->extensions.end());
        if (row->recognisedBySize)
            extensions.insert(extensions.end(), standard.extensions.begin(), standard.extensions.end());
        bool reached = false;
        for (const std::string_view e : extensions) {
            for (const Bytes& file : files)
                reached = reached || pictureFormatOf("art" + std::string(e), file) == row;
        }
        EXPECT_TRUE(reached) << row->name << " is reached by none of its extensions and " << size << " bytes";
    }
}

}  // namespace
}  // namespace pxw
