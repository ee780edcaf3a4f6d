// The viewer's command line: what each argument list asks for, which file it
// names, and the texts printed.
#include "core/program/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pxw {
namespace {

using Action = CommandLineAction;

// One row of the table holds the arguments after the program name and the action, file and unknown
// option that parseCommandLine must give for them. An empty string means none.
struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    std::string file;
    std::string unknownOption;
};

TEST(CommandLine, EachArgumentListAsksForItsAction)
{
    // The file is the first argument that is not an option, and later ones are ignored. A file
    // found before --help is still recorded. Only the first unknown option is reported, so -q wins
    // over a later --help. After --, every argument is a file, and a lone - is a file too.
    // -platform, -display, -geometry, -style and -qwindowgeometry take the next argument as their
    // value unless it is joined with =. -reverse, -nograb and -widgetcount take no value, so
    // -reverse=1 is unknown.
    const Case cases[] = {
        {{}, Action::Run, "", ""},
        {{"game.scr"}, Action::Run, "game.scr", ""},
        {{"/disks/a.trd", "second.scr"}, Action::Run, "/disks/a.trd", ""},
        {{"--help"}, Action::ShowHelp, "", ""},
        {{"-h"}, Action::ShowHelp, "", ""},
        {{"game.scr", "--help"}, Action::ShowHelp, "game.scr", ""},
        {{"--version"}, Action::ShowVersion, "", ""},
        // A file named like an option is given with a folder, or after --.
        {{"./--help"}, Action::Run, "./--help", ""},
        {{"--", "--help"}, Action::Run, "--help", ""},
        {{"--", "-x.scr", "--version"}, Action::Run, "-x.scr", ""},
        {{"-"}, Action::Run, "-", ""},
        // Unknown options; the first one decides.
        {{"--frobnicate"}, Action::UsageError, "", "--frobnicate"},
        {{"-x"}, Action::UsageError, "", "-x"},
        {{"-help"}, Action::UsageError, "", "-help"},
        {{"--versions"}, Action::UsageError, "", "--versions"},
        {{"game.scr", "-q", "--help"}, Action::UsageError, "game.scr", "-q"},
        {{"-reverse=1"}, Action::UsageError, "", "-reverse=1"},
        // Qt's own options pass with their values, which are never the file.
        {{"-platform", "xcb", "game.scr"}, Action::Run, "game.scr", ""},
        {{"--platform", "offscreen", "game.scr"}, Action::Run, "game.scr", ""},
        {{"-style=fusion", "game.scr"}, Action::Run, "game.scr", ""},
        {{"-style", "fusion"}, Action::Run, "", ""},
        {{"-display", ":1", "-geometry", "300x200+0+0", "a.scl"}, Action::Run, "a.scl", ""},
        {{"-qwindowgeometry", "--help"}, Action::Run, "", ""},
        {{"-reverse", "a.scr"}, Action::Run, "a.scr", ""},
        {{"a.scr", "-nograb", "-widgetcount"}, Action::Run, "a.scr", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The arguments joined with blanks label each case in the trace.
        for (std::string_view a : c.arguments)
            shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.unknownOption, c.unknownOption);
    }
}

TEST(CommandLine, FileBytesAreKeptAsGiven)
{
    // 0xE9 and 0xFF do not form valid UTF-8, so the name can only match if its bytes pass through
    // with no decoding or conversion.
    const std::string_view name("caf\xe9 \xff.scr");
    EXPECT_EQ(parseCommandLine({name}).file, name);
}

TEST(CommandLine, TextsNameTheProgramItsArgumentAndItsKeys)
{
    const std::string usage = usageText();
    EXPECT_TRUE(usage.starts_with("Usage: pixwell [OPTION]... [FILE]\n"));
    // Only the presence of each part is checked, not its place in the text.
    for (const char* part : {"--help", "--version", "FILE", "F3 open", "Esc quit", "man pixwell"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    EXPECT_EQ(versionText(), "pixwell 1.43\n");
    EXPECT_EQ(usageErrorText("--x"), "pixwell: unknown option '--x'\nTry 'pixwell --help' for more information.\n");
    // A usage error exits with 2, which keeps it apart from kNoDisplayStatus's 1.
    EXPECT_EQ(kUsageErrorStatus, 2);
}

// Qt's -platform and -display options are noted: either can make a display
// openable where the environment names none.
TEST(CommandLine, PlatformAndDisplayOptionsAreNoted)
{
    // -platform and -display count with one dash or two, and with the value separate or joined by
    // =. -platformtheme and -visual are different options and set neither flag. After --, the same
    // words are files and set nothing.
    const struct {
        std::vector<std::string_view> arguments;
        bool platform;
        bool display;
    } cases[] = {
        {{"game.scr"}, false, false},
        {{"-platform", "offscreen"}, true, false},
        {{"--platform=offscreen", "a.scr"}, true, false},
        {{"-display", ":1"}, false, true},
        {{"--display=:1", "-platform", "xcb"}, true, true},
        {{"-platformtheme", "gtk3", "-visual", "x"}, false, false},
        {{"--", "-platform", "-display"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "" : std::string(c.arguments.front()));
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.namesPlatform, c.platform);
        EXPECT_EQ(line.namesDisplay, c.display);
    }
}

// A display is missing only when nothing names one; whether a named one can
// be opened is left to Qt.
TEST(CommandLine, DisplayIsMissingOnlyWhenNothingNamesOne)
{
    // Three parsed lines: one names nothing, one has -platform and one has -display. The table
    // below refers to them, so they must outlive it.
    const CommandLine plain = parseCommandLine({"game.scr"});
    const CommandLine platformOption = parseCommandLine({"-platform", "offscreen"});
    const CommandLine displayOption = parseCommandLine({"-display", ":3"});
    // lacksDisplay takes the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, with null for
    // an unset variable. An empty value counts as unset. Any non-empty value, or a -platform or
    // -display option on the line, means a display is named.
    const struct {
        const char* name;
        const CommandLine& line;
        const char* qpaPlatform;
        const char* display;
        const char* waylandDisplay;
        bool lacks;
    } cases[] = {
        {"nothing set", plain, nullptr, nullptr, nullptr, true},
        {"all empty", plain, "", "", "", true},
        {"DISPLAY", plain, nullptr, ":0", nullptr, false},
        {"WAYLAND_DISPLAY", plain, nullptr, nullptr, "wayland-0", false},
        {"both", plain, nullptr, ":0", "wayland-0", false},
        {"QT_QPA_PLATFORM", plain, "offscreen", nullptr, nullptr, false},
        {"-platform", platformOption, nullptr, nullptr, nullptr, false},
        {"-display", displayOption, nullptr, nullptr, nullptr, false},
        {"DISPLAY that names no server", plain, nullptr, ":99", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case counts DISPLAY=:99 as named even though WAYLAND_DISPLAY is empty: one
        // non-empty variable is enough.
        EXPECT_EQ(lacksDisplay(c.line, c.qpaPlatform, c.display, c.waylandDisplay), c.lacks);
    }
    EXPECT_EQ(noDisplayText(),
              "pixwell: cannot open a display (DISPLAY and WAYLAND_DISPLAY are unset or unusable)\n");
    EXPECT_EQ(kNoDisplayStatus, 1);
}

// Every line of the usage text fits a terminal of 80 columns.
TEST(CommandLine, UsageLinesFitEightyColumns)
{
    // getline drops each newline, so the size is the visible width. A limit of 79 leaves the 80th
    // column free.
    std::istringstream text(usageText());
    for (std::string line; std::getline(text, line);)
        EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
}  // namespace pxw
