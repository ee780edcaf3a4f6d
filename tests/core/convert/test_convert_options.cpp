// pixwell-convert's arguments: options as given, usage errors and the
// thumbnail's scale.
#include "core/convert/ConvertOptions.h"
#include "core/convert/Converter.h"

#include <gtest/gtest.h>

namespace pxw {
namespace {

// thumbnailScale(size, 256) gives the largest whole factor with 256 x factor within size, and
// below 256 the smallest divisor d with 256 / d within it, returned as -d: size 100 gives -3,
// since 256 / 3 is about 85 while 256 / 2 = 128 is too big.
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
    // One parse with every value option; after "--" everything is an input, so "-odd.scr" is a
    // file name rather than -o with the value "dd.scr".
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
    // --mono clears color, --no-bright clears brightness and --no-ula-plus clears ownPalette, each
    // switch on its own field.
    EXPECT_FALSE(o.display.color);
    EXPECT_FALSE(o.display.brightness);
    EXPECT_FALSE(o.display.ownPalette);
    EXPECT_EQ(o.paletteFile, "pxw.ini");
    EXPECT_EQ(o.jobs, 2u);
    // --list was not given, so list stays false while -r and --force set their fields.
    EXPECT_TRUE(o.recursive && o.force && !o.list);
    EXPECT_EQ(o.inputs, (std::vector<std::string>{"a.scr", "-odd.scr"}));

    // With --thumbnail the first positional is the input and the last the output, so out.png is
    // not added to inputs.
    const ParsedArguments t = parseConvertArguments({"--thumbnail", "128", "in.trd", "out.png"});
    ASSERT_EQ(t.error, "");
    EXPECT_TRUE(t.options.thumbnail);
    EXPECT_EQ(t.options.thumbnailSize, 128);
    EXPECT_EQ(t.options.inputs, std::vector<std::string>{"in.trd"});
    EXPECT_EQ(t.options.thumbnailOutput, "out.png");
}

// Each case pairs an argument list with the exact error text parseConvertArguments must report.
TEST(ConvertArguments, UsageErrors)
{
    // In "-rx" the r is taken and the x reported; in "-rf" at the end of the arguments nothing
    // follows f, so its value is missing.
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
        // The forms getopt_long takes, and what it refuses.
        {{"-x", "a.scr"}, "unknown option -x"},
        {{"-rx", "a.scr"}, "unknown option -x"},
        {{"--bogus=1", "a.scr"}, "unknown option --bogus"},
        {{"--force=yes", "a.scr"}, "option --force takes no value"},
        {{"-s9", "a.scr"}, "option -s takes a number from 1 to 8, not '9'"},
        {{"--sheet=0", "a.scr", "-o", "s.png"}, "option --sheet takes a number from 1 to 64, not '0'"},
        {{"--sheet-scale=3", "--sheet", "4", "a.scr", "-o", "s.png"}, "option --sheet-scale takes 1, 2 or 4, not '3'"},
        {{"a.scr", "--sheet"}, "option --sheet needs a number"},
        {{"a.scr", "--palette"}, "option --palette needs a settings file"},
        {{"a.scr", "-rf"}, "option -f needs a format"},
        {{"-", "a.scr", "-"}, "standard input (-) can be read only once"},
    };
    // PrintToString shows which argument list failed, since one message can come from several
    // cases.
    for (const auto& c : cases)
        EXPECT_EQ(parseConvertArguments(c.args).error, c.error) << ::testing::PrintToString(c.args);
}

// The option forms of GNU tools: values joined to short options or after
// "=" of long ones, bundled flags, options after inputs, "--", and "-" as
// an input (standard input).
TEST(ConvertArguments, GnuOptionForms)
{
    // Fields after args default to what a bare "a.scr" parses to, so each case spells out values
    // only up to the last one it changes, in declaration order.
    struct Case {
        std::vector<std::string> args;
        std::string output = {};
        int scale = 1;
        ExportFormat format = ExportFormat::Png;
        bool recursive = false;
        bool force = false;
        std::vector<std::string> inputs = {"a.scr"};
        // 0 stands for no --sheet; the loop checks the sheet flag against it.
        int sheetColumns = 0;
        // 2 is the sheet divisor when --sheet-scale is absent.
        int sheetScale = 2;
        // 0 is what jobs holds when -j is absent.
        unsigned jobs = 0;
    };
    // E.g. "-rs3": -r sets recursive, and the rest of the bundle, "s3", gives -s the value 3;
    // "--for" is taken as --force because no other long option starts with it.
    const Case cases[] = {
        {{"-oDIR", "a.scr"}, "DIR"},
        {{"-o", "DIR", "a.scr"}, "DIR"},
        {{"-s3", "a.scr"}, "", 3},
        {{"-rs3", "a.scr"}, "", 3, ExportFormat::Png, true},
        {{"-rfgif", "a.scr"}, "", 1, ExportFormat::Gif, true},
        {{"-rf", "bmp", "a.scr"}, "", 1, ExportFormat::Bmp, true},
        {{"-r", "--force", "a.scr"}, "", 1, ExportFormat::Png, true, true},
        {{"a.scr", "-oOUT", "--for"}, "OUT", 1, ExportFormat::Png, false, true},  // an unambiguous abbreviation
        {{"-j2", "a.scr"}, "", 1, ExportFormat::Png, false, false, {"a.scr"}, 0, 2, 2},
        {{"--sheet=4", "--sheet-scale=1", "a.scr", "-o", "s.png"}, "s.png", 1, ExportFormat::Png, false, false,
         {"a.scr"}, 4, 1},
        {{"--sheet", "4", "--sheet-scale", "4", "a.scr", "-os.png"}, "s.png", 1, ExportFormat::Png, false, false,
         {"a.scr"}, 4, 4},
        {{"-", "-o", "out"}, "out", 1, ExportFormat::Png, false, false, {"-"}},
        {{"a.scr", "--", "-s3", "--force", "-"}, "", 1, ExportFormat::Png, false, false,
         {"a.scr", "-s3", "--force", "-"}},
        {{"b.scr", "-s", "2", "a.scr"}, "", 2, ExportFormat::Png, false, false, {"b.scr", "a.scr"}},
        {{"", "a.scr"}, "", 1, ExportFormat::Png, false, false, {"", "a.scr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ParsedArguments p = parseConvertArguments(c.args);
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(p.options.outputFolder, c.output);
        EXPECT_EQ(p.options.scale, c.scale);
        EXPECT_EQ(p.options.format, c.format);
        EXPECT_EQ(p.options.recursive, c.recursive);
        EXPECT_EQ(p.options.force, c.force);
        // An empty argument is kept as an input, not dropped.
        EXPECT_EQ(p.options.inputs, c.inputs);
        EXPECT_EQ(p.options.sheet, c.sheetColumns != 0);
        EXPECT_EQ(p.options.sheetColumns, c.sheetColumns);
        EXPECT_EQ(p.options.sheetScale, c.sheetScale);
        EXPECT_EQ(p.options.jobs, c.jobs);
    }
    // A parse starts afresh whatever the one before it left.
    EXPECT_EQ(parseConvertArguments({"-s"}).error, "option -s needs a number");
    // Had the failed "-s" parse above left the parser inside a bundle or past an argument, this
    // "-s2" would be misread; scale 2 shows it was parsed from the start.
    EXPECT_EQ(parseConvertArguments({"-s2", "a.scr"}).options.scale, 2);
}

}  // namespace
}  // namespace pxw
