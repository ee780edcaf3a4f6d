// Pictures of more than 16 colours: ULA+ screens in their own 64 colours,
// and two-frame pictures (gigascreen .img, MultiArtist .mg1-.mg8) shown as
// the mean of their frames. Each is decoded pixel for pixel against a small
// reference of its own that computes pixel (x, y) from the layout's address
// formulas, on bytes where the nearest wrong layout (another attribute
// height, the .mg1's columns read alike, the frames exchanged, the standard
// screen's colours) gives another picture; the colours under the switches;
// the refusal of a wrong size or header; export and pixwell-convert at
// scale 2 decoded back, PNG and GIF within 256 colours.
#include "core/convert/Converter.h"
#include "core/export/PictureExport.h"
#include "core/formats/Formats.h"
#include "core/formats/StandardScreen.h"
#include "core/picture/Picture.h"
#include "core/platform/PlatformError.h"
#include "support/PictureFiles.h"

#include <gtest/gtest.h>


#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>


namespace pxw {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------- reference

using test::differences;
using test::fileBytes;
using test::line;
using test::multiArtistFile;
using test::noise;
using test::TempFolder;

// The layouts a two-frame file is read by, right and wrong.
enum class Frames { Img, ImgExchanged, Mg1, Mg1OuterAsRows, Mg2, Mg4, Mg8 };

std::size_t bitmapOf(Frames f, int frame)
{
    switch (f) {
    case Frames::Img: return frame == 0 ? 0 : 6912;
    case Frames::ImgExchanged: return frame == 0 ? 6912 : 0;
    default: return frame == 0 ? 256 : 6400;
    }
}

std::size_t attributeOf(Frames f, int frame, int x, int y)
{
    const auto c = static_cast<std::size_t>(x / 8);
    const auto row = static_cast<std::size_t>(y);
    const auto k = [](Frames g) { return g == Frames::Mg2 ? 1u : g == Frames::Mg4 ? 2u : 3u; };
    switch (f) {
    case Frames::Img:
    case Frames::ImgExchanged: return bitmapOf(f, frame) + 6144 + (row / 8) * 32 + c;
    case Frames::Mg1:
        if (c >= 8 && c <= 23)
            return (frame == 0 ? 12544 : 15616) + row * 16 + (c - 8);
        return (frame == 0 ? 18688 : 19072) + (row / 8) * 16 + (c < 8 ? c : c - 16);
    case Frames::Mg1OuterAsRows:  // every column one attribute a pixel row
        return (frame == 0 ? 12544 : 15616) + row * 16 + (c % 16);
    case Frames::Mg2:
    case Frames::Mg4:
    case Frames::Mg8:
        return 12544 + (frame == 0 ? 0 : 6144u >> k(f)) + (row >> k(f)) * 32 + c;
    }
    return 0;
}

// Pixel (x, y)'s code in frame and flash phase, as the standard screen
// colours it: ink or paper entry, 8 more when bright, exchanged in phase 1
// where FLASH is set; 0x80 for ink. A wrong layout's offset past the end of
// a smaller file reads 0.
std::uint8_t frameCode(Frames f, const Bytes& file, int frame, int x, int y, int phase)
{
    const auto at = [&file](std::size_t offset) { return offset < file.size() ? file[offset] : std::uint8_t{0}; };
    const std::uint8_t attr = at(attributeOf(f, frame, x, y));
    const bool ink = ((at(bitmapOf(f, frame) + line(y) + static_cast<std::size_t>(x / 8)) >> (7 - (x & 7))) & 1) != 0;
    int inkColour = attr & 7;
    int paperColour = (attr >> 3) & 7;
    if (phase == 1 && (attr & 0x80) != 0)
        std::swap(inkColour, paperColour);
    return static_cast<std::uint8_t>(((ink ? inkColour : paperColour) + ((attr & 0x40) != 0 ? 8 : 0)) |
                                     (ink ? 0x80 : 0));
}

std::vector<std::uint8_t> frameCodes(Frames f, const Bytes& file, int frame, int phase)
{
    std::vector<std::uint8_t> out;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            out.push_back(frameCode(f, file, frame, x, y, phase));
    return out;
}

// The default palette's colour of entry as 0xFFRRGGBB parts.
struct Colour {
    int r, g, b;
};
Colour paletteColour(int entry)
{
    const Palette p = defaultPalette();
    const auto at = static_cast<std::size_t>(entry) * 3;
    return {p[at + 2], p[at + 1], p[at]};
}

// The blend of two codes' default colours, the mean of each channel.
std::uint32_t blendPixel(std::uint8_t first, std::uint8_t second)
{
    const Colour a = paletteColour(first & 0x7F);
    const Colour b = paletteColour(second & 0x7F);
    return 0xFF000000u | static_cast<std::uint32_t>((a.r + b.r) / 2) << 16 |
           static_cast<std::uint32_t>((a.g + b.g) / 2) << 8 | static_cast<std::uint32_t>((a.b + b.b) / 2);
}

std::vector<std::uint32_t> rendered(const Picture& p, std::uint8_t phase, DisplayOptions options = {})
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    renderPicture(p, defaultPalette(), phase, options, out.data(), p.width);
    return out;
}

struct TwoFrameCase {
    const char* name;
    Bytes file;
    Frames layout;
    std::vector<Frames> nearest;
};

std::vector<TwoFrameCase> twoFrameCases()
{
    return {
        {"art.img", noise(13824, 1), Frames::Img, {Frames::ImgExchanged}},
        {"art.IMG", noise(13824, 2), Frames::Img, {Frames::ImgExchanged}},
        {"art.mg1", multiArtistFile(19456, 1, 3), Frames::Mg1, {Frames::Mg1OuterAsRows}},
        {"art.mg2", multiArtistFile(18688, 2, 4), Frames::Mg2, {Frames::Mg4, Frames::Mg8}},
        {"art.Mg4", multiArtistFile(15616, 4, 5), Frames::Mg4, {Frames::Mg2, Frames::Mg8}},
        {"art.mg8", multiArtistFile(14080, 8, 6), Frames::Mg8, {Frames::Mg2, Frames::Mg4}},
    };
}

// ---------------------------------------------------------------- files

// A PNG decoded: its size, its pixels as 0xFFRRGGBB, and its header's form.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool indexed = false;
    int paletteEntries = 0;
};

Png decodePng(const Bytes& file)
{
    const test::DecodedPicture d = test::decodePng(file);
    Png out{d.width, d.height, {}, d.indexed, d.paletteEntries};
    out.pixels.reserve(d.bgr.size() / 3);
    for (std::size_t i = 0; i + 2 < d.bgr.size(); i += 3)
        out.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(d.bgr[i + 2]) << 16 |
                             static_cast<std::uint32_t>(d.bgr[i + 1]) << 8 | d.bgr[i]);
    return out;
}

std::vector<std::uint32_t> scaledBy2(const std::vector<std::uint32_t>& pixels)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x)
            out.push_back(pixels[static_cast<std::size_t>((y / 2) * 256 + x / 2)]);
    return out;
}

// ---------------------------------------------------------------- ULA+

// The palette byte's colour: green bits 7-5, red 4-2, blue 1-0; 3-bit levels
// 0, 36, 73, 109, 146, 182, 219, 255, 2-bit levels 0, 85, 170, 255.
TEST(UlaPlus, PaletteBytesToColours)
{
    const struct {
        std::uint8_t byte;
        Rgb colour;
    } table[] = {
        {0x00, {0, 0, 0}},     {0xFF, {255, 255, 255}}, {0xE0, {0, 255, 0}},    {0x1C, {255, 0, 0}},
        {0x03, {0, 0, 255}},   {0x01, {0, 0, 85}},      {0x02, {0, 0, 170}},    {0x04, {36, 0, 0}},
        {0x08, {73, 0, 0}},    {0x0C, {109, 0, 0}},     {0x10, {146, 0, 0}},    {0x14, {182, 0, 0}},
        {0x18, {219, 0, 0}},   {0x20, {0, 36, 0}},      {0x40, {0, 73, 0}},     {0x60, {0, 109, 0}},
        {0x80, {0, 146, 0}},   {0xA0, {0, 182, 0}},     {0xC0, {0, 219, 0}},    {0x49, {73, 73, 85}},
        {0b10110110, {182, 182, 170}}, {0b01101111, {109, 109, 255}}, {0b11010010, {146, 219, 170}},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(static_cast<int>(t.byte));
        EXPECT_EQ(ulaPlusColour(t.byte), t.colour);
    }
}

// Each pixel shows entry (attr >> 6) * 16 + (ink ? ink : 8 + paper) of the
// file's own palette; the standard screen it also is keeps its codes.
TEST(UlaPlus, DecodesToItsOwnPaletteAndKeepsItsStandardScreen)
{
    const Bytes file = noise(6976, 11);
    for (const char* name : {"pic.scr", "pic.S", "pic", "pic.bin"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(std::string(pictureFormatOf(name, file)->name), "ULA+ screen");
        const Picture p = decodePicture(name, file);
        ASSERT_EQ(p.ownPalette.size(), 64u);
        for (std::size_t k = 0; k < 64; ++k)
            EXPECT_EQ(p.ownPalette[k], ulaPlusColour(file[6912 + k])) << k;
        const Picture standard = decodeStandardScreen(std::span(file).first(6912));
        EXPECT_EQ(p.pixels, standard.pixels);
        EXPECT_EQ(p.flashPixels, standard.flashPixels);
        EXPECT_FALSE(p.cutShort);
        EXPECT_EQ(p.sourceBytes, 6976u);

        std::vector<std::uint32_t> want;
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 256; ++x) {
                const std::uint8_t attr = file[6144 + static_cast<std::size_t>((y / 8) * 32 + x / 8)];
                const bool ink = ((file[line(y) + static_cast<std::size_t>(x / 8)] >> (7 - (x & 7))) & 1) != 0;
                const int entry = (attr >> 6) * 16 + (ink ? attr & 7 : 8 + ((attr >> 3) & 7));
                const std::uint8_t b = file[6912 + static_cast<std::size_t>(entry)];
                const int g = (b >> 5) * 73 / 2, r = ((b >> 2) & 7) * 73 / 2, bl = (b & 3) * 85;
                want.push_back(0xFF000000u | static_cast<std::uint32_t>(r << 16 | g << 8 | bl));
            }
        }
        EXPECT_EQ(rendered(p, 0), want);
        EXPECT_EQ(rendered(p, 1), want);  // nothing flashes
        EXPECT_FALSE(flashes(p, DisplayOptions{}));
        // Its nearest wrong reading, the standard screen's colours, is another picture.
        DisplayOptions standardColours;
        standardColours.ownPalette = false;
        const std::vector<std::uint32_t> asStandard = rendered(p, 0, standardColours);
        EXPECT_EQ(asStandard, rendered(standard, 0));
        EXPECT_TRUE(flashes(p, standardColours));
        int differing = 0;
        for (std::size_t i = 0; i < want.size(); ++i)
            differing += want[i] != asStandard[i];
        EXPECT_GT(differing, 10000);
    }
}

// Color off: white ink on black paper (the palette's entries 7 and 0);
// Brightness off changes nothing of its own colours; Inverse shows the RGB
// complement.
TEST(UlaPlus, SwitchesColourItsOwnPalette)
{
    const Bytes file = noise(6976, 12);
    const Picture p = decodePicture("pic.scr", file);
    const std::vector<std::uint32_t> plain = rendered(p, 0);
    DisplayOptions noBrightness;
    noBrightness.brightness = false;
    EXPECT_EQ(rendered(p, 0, noBrightness), plain);
    DisplayOptions inverse;
    inverse.inverse = true;
    const std::vector<std::uint32_t> inverted = rendered(p, 0, inverse);
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(inverted[i], plain[i] ^ 0x00FFFFFFu) << i;
    DisplayOptions noColour;
    noColour.color = false;
    const std::vector<std::uint32_t> mono = rendered(p, 0, noColour);
    const Colour white = paletteColour(7);
    const Colour black = paletteColour(0);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const Colour c = (p.pixels[i] & 0x80) != 0 ? white : black;
        ASSERT_EQ(mono[i], 0xFF000000u | static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b)) << i;
    }
}

// ---------------------------------------------------------------- two frames

TEST(TwoFramePictures, EachFormatIsItsOwnLayoutAndNotItsNearestOnes)
{
    for (const TwoFrameCase& c : twoFrameCases()) {
        SCOPED_TRACE(c.name);
        const Picture p = decodePicture(c.name, c.file);
        ASSERT_EQ(p.width, 256);
        ASSERT_EQ(p.height, 192);
        EXPECT_FALSE(p.cutShort);
        EXPECT_EQ(p.sourceBytes, c.file.size());
        EXPECT_EQ(differences(p.pixels, frameCodes(c.layout, c.file, 0, 0)), 0);
        EXPECT_EQ(differences(p.flashPixels, frameCodes(c.layout, c.file, 0, 1)), 0);
        EXPECT_EQ(differences(p.secondPixels, frameCodes(c.layout, c.file, 1, 0)), 0);
        EXPECT_EQ(differences(p.secondFlashPixels, frameCodes(c.layout, c.file, 1, 1)), 0);
        // The frames in their order.
        EXPECT_GT(differences(p.pixels, frameCodes(c.layout, c.file, 1, 0)), 10000);
        for (const Frames wrong : c.nearest) {
            EXPECT_GT(differences(p.pixels, frameCodes(wrong, c.file, 0, 0)), 1000) << static_cast<int>(wrong);
            EXPECT_GT(differences(p.secondPixels, frameCodes(wrong, c.file, 1, 0)), 1000) << static_cast<int>(wrong);
        }
        // Shown as the mean of the frames' colours, in both flash phases.
        for (std::uint8_t phase = 0; phase < 2; ++phase) {
            const std::vector<std::uint8_t> first = frameCodes(c.layout, c.file, 0, phase);
            const std::vector<std::uint8_t> second = frameCodes(c.layout, c.file, 1, phase);
            std::vector<std::uint32_t> want;
            for (std::size_t i = 0; i < first.size(); ++i)
                want.push_back(blendPixel(first[i], second[i]));
            EXPECT_EQ(rendered(p, phase), want) << int{phase};
        }
        EXPECT_TRUE(flashes(p, DisplayOptions{}));
    }
}

// A flashing cell in one frame only flashes the blend there; Brightness off
// blends normal colours; Inverse shows the blend's complement; Color off
// blends white ink and black paper of each frame.
TEST(TwoFramePictures, SwitchesColourEachFrameBeforeTheBlend)
{
    Bytes file(13824, 0);
    // Frame 1: cell (0, 0) flashing bright red ink on blue paper, pixels all ink in row 0.
    file[6144] = 0x80 | 0x40 | (1 << 3) | 2;
    file[0] = 0xFF;
    // Frame 2: cell (0, 0) steady green ink on black paper, no pixels set.
    file[6912 + 6144] = 4;
    for (std::size_t i = 6145; i < 6912; ++i)
        file[i] = file[6912 + i] = 7;
    const Picture p = decodePicture("two.img", file);
    ASSERT_TRUE(flashes(p, DisplayOptions{}));
    const std::vector<std::uint32_t> phase0 = rendered(p, 0);
    const std::vector<std::uint32_t> phase1 = rendered(p, 1);
    EXPECT_EQ(phase0[0], blendPixel(10, 0));  // bright red ink with black paper
    EXPECT_EQ(phase1[0], blendPixel(9, 0));   // bright blue after the exchange
    EXPECT_EQ(phase0[256], blendPixel(9, 0));  // row 1: paper
    EXPECT_EQ(phase0[8], phase1[8]);           // cell (1, 0) does not flash
    DisplayOptions noBrightness;
    noBrightness.brightness = false;
    EXPECT_EQ(rendered(p, 0, noBrightness)[0], blendPixel(2, 0));
    DisplayOptions inverse;
    inverse.inverse = true;
    EXPECT_EQ(rendered(p, 0, inverse)[0], blendPixel(10, 0) ^ 0x00FFFFFFu);
    DisplayOptions noColour;
    noColour.color = false;
    EXPECT_EQ(rendered(p, 0, noColour)[0], blendPixel(15, 0));  // bright white ink, as a screen keeps BRIGHT
    EXPECT_EQ(rendered(p, 0, noColour)[256], blendPixel(8, 0));
    EXPECT_EQ(rendered(p, 0, noColour)[8], blendPixel(0, 0));
    EXPECT_FALSE(flashes(p, noColour));
}

// A file of one of these extensions and another size, or a MultiArtist file
// whose header does not match, is refused by one message naming it.
TEST(TwoFramePictures, WrongSizesAndHeadersAreRefused)
{
    Bytes badMagic = multiArtistFile(18688, 2, 1);
    badMagic[2] = 'X';
    Bytes badVersion = multiArtistFile(15616, 4, 1);
    badVersion[3] = 2;
    const struct {
        const char* name;
        Bytes file;
        const char* message;
    } cases[] = {
        {"pic.img", noise(13823, 1), "pic.img is not a gigascreen picture: 13823 bytes, expected 13824"},
        {"pic.img", noise(6912, 1), "pic.img is not a gigascreen picture: 6912 bytes, expected 13824"},
        {"pic.mg2", multiArtistFile(18000, 2, 1), "pic.mg2 is not a MultiArtist picture: 18000 bytes, expected 18688"},
        {"pic.mg1", multiArtistFile(18688, 1, 1), "pic.mg1 is not a MultiArtist picture: 18688 bytes, expected 19456"},
        {"pic.mg2", badMagic, "pic.mg2 is not a MultiArtist picture: its header is not that of a 18688-byte one"},
        {"pic.mg4", badVersion, "pic.mg4 is not a MultiArtist picture: its header is not that of a 15616-byte one"},
        {"pic.mg8", multiArtistFile(14080, 4, 1),
         "pic.mg8 is not a MultiArtist picture: its header is not that of a 14080-byte one"},
        {"pic.mg4", multiArtistFile(15616, 8, 1),
         "pic.mg4 is not a MultiArtist picture: its header is not that of a 15616-byte one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictureFormatOf(c.name, c.file), nullptr);
        try {
            decodePicture(c.name, c.file);
            ADD_FAILURE() << "decoded";
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Without a known extension a MultiArtist file is known by its header
    // and size; a headerless one of that size is a standard screen.
    EXPECT_EQ(std::string(pictureFormatOf("pic", multiArtistFile(14080, 8, 1))->name), "MultiArtist 8x8 picture");
    EXPECT_EQ(std::string(pictureFormatOf("pic", noise(14080, 1))->name), "Spectrum screen");
    EXPECT_EQ(std::string(pictureFormatOf("pic", noise(13824, 1))->name), "Spectrum screen");
}

// A picture of every pair of the 16 colours exports as an indexed PNG and
// GIF of at most 136 colours, its pixels the blends.
TEST(TwoFramePictures, EveryPairOfColoursStaysWithinAnIndexedPalette)
{
    Bytes file(13824, 0);
    // Cell k (of 768): frame 1's paper is palette entry k % 16, frame 2's
    // entry (k / 16) % 16, so every one of the 256 pairs appears.
    for (int cell = 0; cell < 768; ++cell) {
        const int a = cell % 16;
        const int b = (cell / 16) % 16;
        file[6144 + static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(((a & 7) << 3) | (a >= 8 ? 0x40 : 0));
        file[6912 + 6144 + static_cast<std::size_t>(cell)] =
            static_cast<std::uint8_t>(((b & 7) << 3) | (b >= 8 ? 0x40 : 0));
    }
    ExportSource source;
    source.picture = decodePicture("pairs.img", file);
    const IndexedPicture indexed = exportPicture(source, 1);
    const std::vector<std::uint32_t> shown = rendered(source.picture, 0);
    const std::set<std::uint32_t> colours(shown.begin(), shown.end());
    EXPECT_EQ(indexed.entries(), colours.size());
    EXPECT_LE(indexed.entries(), 136u);
    EXPECT_GT(indexed.entries(), 16u);
    const Png png = decodePng(encodeExport(ExportFormat::Png, source, 2));
    EXPECT_TRUE(png.indexed);
    EXPECT_EQ(png.paletteEntries, static_cast<int>(colours.size()));
    EXPECT_EQ(png.pixels, scaledBy2(rendered(source.picture, 0)));
    const Bytes gif = encodeExport(ExportFormat::Gif, source, 2);
    ASSERT_GT(gif.size(), 13u);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    EXPECT_EQ(gif[10] & 0x80, 0x80);  // a global colour table
    const std::size_t tableEntries = std::size_t{2} << (gif[10] & 7);
    EXPECT_GE(tableEntries, colours.size());  // the least power of two that holds them
    EXPECT_LT(tableEntries / 2, colours.size());
}

// The window's export and pixwell-convert write each picture at scale 2 as
// it shows, pixel for pixel.
TEST(BlendedPictures, ExportAndConvertAtScaleTwoDecodeBack)
{
    TempFolder folder;
    struct Case {
        std::string name;
        Bytes file;
    };
    std::vector<Case> cases;
    for (const TwoFrameCase& c : twoFrameCases())
        cases.push_back({c.name, c.file});
    cases.push_back({"ula.scr", noise(6976, 30)});
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture p = decodePicture(c.name, c.file);
        const std::vector<std::uint32_t> want = scaledBy2(rendered(p, 0));
        ExportSource source;
        source.picture = p;
        const Png exported = decodePng(encodeExport(ExportFormat::Png, source, 2));
        EXPECT_EQ(exported.width, 512);
        EXPECT_TRUE(exported.indexed);
        EXPECT_TRUE(exported.pixels == want);

        const std::string sub = "run" + std::to_string(++run);
        const std::string input = folder.write(sub + "/" + c.name, c.file);
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(runConvert({"-s", "2", "-o", folder.path(sub + "/out"), input}, out, err, false), kExitConverted)
            << err.str();
        const Png converted =
            decodePng(fileBytes(folder.path(sub + "/out/" + fs::path(c.name).stem().string() + ".png")));
        EXPECT_EQ(converted.width, 512);
        EXPECT_TRUE(converted.indexed);
        EXPECT_TRUE(converted.pixels == want);
    }
    // --no-ula-plus: the standard screen it also is.
    const Bytes ula = noise(6976, 31);
    const std::string input = folder.write("std/ula.scr", ula);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runConvert({"--no-ula-plus", "-s", "2", "-o", folder.path("std/out"), input}, out, err, false),
              kExitConverted)
        << err.str();
    const Png converted = decodePng(fileBytes(folder.path("std/out/ula.png")));
    EXPECT_TRUE(converted.pixels == scaledBy2(rendered(decodeStandardScreen(std::span(ula).first(6912)), 0)));
}

}  // namespace
}  // namespace pxw
