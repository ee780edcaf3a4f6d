// pixwell-convert's arguments: options as given, usage errors and the
// thumbnail's scale.
#include "core/convert/ConvertOptions.h"
#include "core/convert/Converter.h"

#include <gtest/gtest.h>

namespace pxw {
namespace {

TEST(ThumbnailScale, LargestIntegerScaleThatFits)
{
    const struct {
        int size;
        int scale;  // negative: a divisor
    } cases[] = {{1, -256}, {32, -8}, {100, -3}, {128, -2}, {191, -2}, {255, -2},
                 {256, 1},  {511, 1}, {512, 2},  {1024, 4}, {4096, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(thumbnailScale(c.size, 256), c.scale) << c.size;
}

TEST(ConvertArguments, OptionsAsGiven)
{
    const ParsedArguments p = parseConvertArguments(
        {"-o",          "out",       "-f",      "gif", "-s", "3",  "-q",      "40",    "--inverse", "--mono",
         "--no-bright", "--no-ula-plus", "--palette", "pxw.ini", "-j", "2", "-r", "--force", "a.scr", "--", "-odd.scr"});
    ASSERT_EQ(p.error, "");
    const ConvertOptions& o = p.options;
    EXPECT_EQ(o.outputFolder, "out");
    EXPECT_EQ(o.format, ExportFormat::Gif);
    EXPECT_EQ(o.scale, 3);
    EXPECT_EQ(o.quality, 40);
    EXPECT_TRUE(o.display.inverse);
    EXPECT_FALSE(o.display.color);
    EXPECT_FALSE(o.display.brightness);
    EXPECT_FALSE(o.display.ownPalette);
    EXPECT_EQ(o.paletteFile, "pxw.ini");
    EXPECT_EQ(o.jobs, 2u);
    EXPECT_TRUE(o.recursive && o.force && !o.list);
    EXPECT_EQ(o.inputs, (std::vector<std::string>{"a.scr", "-odd.scr"}));

    const ParsedArguments t = parseConvertArguments({"--thumbnail", "128", "in.trd", "out.png"});
    ASSERT_EQ(t.error, "");
    EXPECT_TRUE(t.options.thumbnail);
    EXPECT_EQ(t.options.thumbnailSize, 128);
    EXPECT_EQ(t.options.inputs, std::vector<std::string>{"in.trd"});
    EXPECT_EQ(t.options.thumbnailOutput, "out.png");
}

TEST(ConvertArguments, UsageErrors)
{
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{}, "no input given"},
        {{"--bogus", "a.scr"}, "unknown option --bogus"},
        {{"-s", "9", "a.scr"}, "option -s takes a number from 1 to 8, not '9'"},
        {{"-s", "0", "a.scr"}, "option -s takes a number from 1 to 8, not '0'"},
        {{"-s", "2x", "a.scr"}, "option -s takes a number from 1 to 8, not '2x'"},
        {{"-q", "101", "a.scr"}, "option -q takes a number from 1 to 100, not '101'"},
        {{"-j", "0", "a.scr"}, "option -j takes a number from 1 to 1024, not '0'"},
        {{"-f", "tiff", "a.scr"}, "unknown format 'tiff' (png, gif, bmp or jpg)"},
        {{"a.scr", "-o"}, "option -o needs a folder"},
        {{"--thumbnail", "128", "in.trd"}, "--thumbnail takes SIZE INPUT OUTPUT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseConvertArguments(c.args).error, c.error) << ::testing::PrintToString(c.args);
}

}  // namespace
}  // namespace pxw
