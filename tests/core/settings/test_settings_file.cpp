// The settings file: its exact text, and what reading it does, call by call.
#include "core/settings/SettingsFile.h"

#include "core/platform/PlatformError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace pxw {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

// Records every call as text, in order, so a test compares whole sequences.
class FakeTarget : public SettingsTarget {
public:
    // Each call made by loadSettings, in order. A call with a value is recorded as "name value",
    // and a call without one as its bare name.
    Calls calls;

    // The short names recorded here are the spellings used in every expected Calls list below.
    void setCenter(bool on) override { add("center", on); }
    void setWindowLeft(int left) override { add("left", left); }
    void setWindowTop(int top) override { add("top", top); }
    void setShowToolBar(bool on) override { add("toolBar", on); }
    void setShowStatusLine(bool on) override { add("statusLine", on); }
    void setShowFileList(bool on) override { add("fileList", on); }
    void setShowStatus(bool on) override { add("status", on); }
    // The value goes through ostringstream's default format of six significant digits, so 1.0
    // prints as 1 and 5.12 as 5.12.
    void setZoomFactor(double zoom) override { add("zoom", zoom); }
    // The window scale is applied through these calls and maximize. Window Scale=3 (customState)
    // leads to maximize, while 7 leads to none of them.
    void setScale100() override { calls.push_back("setScale100"); }
    void setScale200() override { calls.push_back("setScale200"); }
    void maximize() override { calls.push_back("maximize"); }
    // Loading first sets the check mark off. For Caption=0 it then calls toggleBorderless, so a
    // borderless state comes back as "borderless 0" followed by a toggle, never as "borderless 1".
    void setBorderlessChecked(bool on) override { add("borderless", on); }
    void toggleBorderless() override { calls.push_back("toggleBorderless"); }
    void setColors(bool on) override { add("colors", on); }
    void setBrightness(bool on) override { add("brightness", on); }
    void setFlash(bool on) override { add("flash", on); }
    void setInverse(bool on) override { add("inverse", on); }
    void setAutoSlideShow(bool on) override { add("auto", on); }
    void setInterval(std::uint32_t ms) override { add("interval", ms); }
    void setPaletteEntry(int index, std::uint32_t value) override
    {
        calls.push_back("palette " + std::to_string(index) + " " + std::to_string(value));
    }
    void setExportScale(int scale) override { add("exportScale", scale); }
    void setUlaPlusPalette(bool on) override { add("ulaPlusPalette", on); }
    void setExportFolder(const std::string& folder) override { calls.push_back("exportFolder " + folder); }
    void writeSettings() override { calls.push_back("save"); }
    // The contact sheet's six values arrive in one call and are recorded as one entry, in the
    // order open, left, top, width, height, scale.
    void setContactSheet(const ContactSheetSettings& c) override
    {
        std::ostringstream s;
        s << "sheet " << c.open << ' ' << c.left << ' ' << c.top << ' ' << c.width << ' ' << c.height << ' ' << c.scale;
        calls.push_back(s.str());
    }

private:
    template <typename T>
    void add(const char* name, T value)
    {
        std::ostringstream s;
        s << name << ' ' << +value;  // + prints a bool as 0/1
        calls.push_back(s.str());
    }
};

// The calls of lines 3..18 for a file written from a default SettingsState.
const Calls kDefaultSettingCalls = {
    "center 1", "left 0",    "top 0",       "toolBar 1",     "statusLine 1", "fileList 0",
    "status 0", "zoom 1",    "setScale100", "borderless 0",  "colors 0",     "brightness 1",
    "flash 0",  "inverse 0", "auto 0",      "interval 5000",
};

// The palette calls expected for the first count entries, using paletteColorValue to give each
// entry as the number setPaletteEntry should receive.
Calls paletteCalls(const Palette& palette, int count = kPaletteEntries)
{
    Calls out;
    for (int k = 0; k < count; ++k)
        out.push_back("palette " + std::to_string(k) + " " + std::to_string(paletteColorValue(palette, k)));
    return out;
}

// a is taken by value, so the caller's list is left unchanged and can be reused in other
// expectations.
Calls concat(Calls a, const Calls& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The calls of the lines added after line 35 of a default file: line 36,
// line 43 (ULA+ palette), then the contact sheet's lines 37..42 handed over
// at once.
const Calls kDefaultAddedCalls = {"exportScale 1", "ulaPlusPalette 1", "sheet 0 0 0 0 0 2"};

const Calls kDefaultCalls = concat(concat(kDefaultSettingCalls, paletteCalls(defaultPalette())), kDefaultAddedCalls);

// The lines of a default file without their CR LF, to build variants from.
std::vector<std::string> defaultLines()
{
    // Splitting at each CR LF yields every line that ends with one. The written text ends each
    // line this way, as WritesTheExactText shows.
    const std::string text = settingsText(SettingsState{});
    std::vector<std::string> lines;
    for (std::size_t pos = 0, end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
        lines.push_back(text.substr(pos, end - pos));
    return lines;
}

std::string joined(const std::vector<std::string>& lines, std::string_view ending = "\r\n")
{
    std::string out;
    for (const auto& line : lines)
        out += line + std::string(ending);
    return out;
}

// A default file with line number `line` (from 1) replaced, or added after
// the end when the file is shorter.
std::string defaultWith(int line, const std::string& text)
{
    auto lines = defaultLines();
    lines.resize(std::max<std::size_t>(lines.size(), static_cast<std::size_t>(line)));
    lines[static_cast<std::size_t>(line - 1)] = text;
    return joined(lines);
}

// A state that differs from the default wherever a line can show it.
SettingsState customState()
{
    SettingsState s;
    s.center = false;
    s.windowLeft = -5;
    s.windowTop = 7;
    s.showToolBar = false;
    s.showFileList = true;
    s.showStatus = true;
    s.zoomFactor = 5.125;  // 512.5 rounds to the even 512
    s.windowScale = 3;
    s.borderless = true;
    s.brightness = false;
    s.flash = true;
    s.inverse = true;
    s.autoSlideShow = true;
    s.interval = 12000;
    setPaletteColorValue(s.palette, 1, 0x123456);
    s.exportScale = 3;
    s.contactSheet = {true, -20, 30, 640, 480, 4};
    s.ulaPlusPalette = false;
    s.exportFolder = "/home/me/Spectrum shots";
    return s;
}

// Each test gets its own folder under the system temporary directory, named with the process id,
// so separate processes running these tests use different files. TearDown removes the folder.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // remove_all first clears anything left by an earlier run that had the same process id.
        dir_ = fs::temp_directory_path() / ("pxw_settings_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "pxw.ini").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps CR LF and every other byte as given. The temporary stream is flushed and
    // closed at the end of the statement, before the next line reads the file.
    void write(const std::string& content) const { std::ofstream(path_, std::ios::binary) << content; }

    std::string read() const
    {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    struct Result {
        Calls calls;
        std::string error;  // empty when the load went through
    };

    // Calls made before a throw stay in the result, so a test can check which lines were applied
    // before the error.
    Result load(const std::string& path) const
    {
        FakeTarget target;
        try {
            loadSettings(path, target);
            return {target.calls, ""};
        } catch (const PlatformError& e) {
            return {target.calls, e.what()};
        }
    }

    fs::path dir_;
    std::string path_;
};

// settingValue converts the text after the first = it finds, searching from the second column. A
// line with no = there gives -1 without converting anything.
TEST(SettingsValue, ValueAfterTheFirstEqualsSign)
{
    struct Case {
        std::string_view line;
        std::int32_t value;
        const char* error;  // nullptr when the line converts
    };
    // The search skips column 0. In "==5" the = at index 1 is found and "5" converts. In "a==5"
    // the first = is at index 1, so "=5" is converted and fails. In "=5" no = is found, which
    // gives -1.
    const Case cases[] = {
        {"", -1, nullptr},
        {"Center Window", -1, nullptr},
        {"=5", -1, nullptr},  // an "=" in the first column is not seen
        {"==5", 5, nullptr},
        {"Zoom Value=250", 250, nullptr},
        {"a=  7", 7, nullptr},
        {"a=-3", -3, nullptr},
        {"a=$10", 16, nullptr},
        {"a=", 0, "'' is not a valid integer value"},
        {"a=7 ", 0, "'7 ' is not a valid integer value"},
        {"a==5", 0, "'=5' is not a valid integer value"},
        {std::string_view("a=1\0002", 5), 0, "'1\\x002' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        try {
            const std::int32_t v = settingValue(c.line);
            EXPECT_EQ(c.error, nullptr) << "converted to " << v;
            EXPECT_EQ(v, c.value);
        } catch (const PlatformError& e) {
            // ASSERT ends the case at once when an error came where none was expected.
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST_F(SettingsFileTest, WritesTheExactText)
{
    const SettingsState s = customState();
    // The longer text written first shows that writing replaces the whole file rather than
    // overwriting its start.
    write("an older, longer file that must disappear completely\r\n");
    writeSettingsFile(path_, s);
    EXPECT_EQ(read(), "INI File For Pixwell\r\n"
                      "\r\n"
                      "Center Window=0\r\n"
                      "Window Left=-5\r\n"
                      "Window Top=7\r\n"
                      "Show Tools Bar=0\r\n"
                      "Show Status Line=1\r\n"
                      "Show File List=1\r\n"
                      "Show Status In Without Caption Mode=1\r\n"
                      "Zoom Value=512\r\n"
                      "Window Scale=3\r\n"
                      "Caption=0\r\n"
                      "Colors=0\r\n"
                      "Brightness=0\r\n"
                      "Flash=1\r\n"
                      "Inverse=1\r\n"
                      "Auto SlideShow=1\r\n"
                      "Interval=12000\r\n"
                      "Palette:\r\n"
                      "0\r\n"
                      "1193046\r\n"
                      "200\r\n"
                      "13107400\r\n"
                      "51200\r\n"
                      "13158400\r\n"
                      "51400\r\n"
                      "13158600\r\n"
                      "0\r\n"
                      "16711680\r\n"
                      "255\r\n"
                      "16711935\r\n"
                      "65280\r\n"
                      "16776960\r\n"
                      "65535\r\n"
                      "16777215\r\n"
                      "Export Scale=3\r\n"
                      "Contact Sheet=1\r\n"
                      "Contact Sheet Left=-20\r\n"
                      "Contact Sheet Top=30\r\n"
                      "Contact Sheet Width=640\r\n"
                      "Contact Sheet Height=480\r\n"
                      "Contact Sheet Scale=4\r\n"
                      "ULA+ Palette=0\r\n"
                      "Export Folder=/home/me/Spectrum shots\r\n");
}

// Loading what was written gives the state back as calls. The custom zoom arrives as 5.12, scale 3
// as maximize, and borderless as a toggle. The export folder call comes only when the folder is
// not empty. The sheet's single call comes last, although its lines come before the ULA+ and
// folder lines in the file.
TEST_F(SettingsFileTest, WrittenFileReadsBackAsCalls)
{
    const SettingsState custom = customState();
    struct Case {
        const char* name;
        SettingsState state;
        Calls settingCalls;
        Calls addedCalls;
    };
    const Case cases[] = {
        {"default", SettingsState{}, kDefaultSettingCalls, kDefaultAddedCalls},
        {"custom",
         custom,
         {"center 0", "left -5", "top 7", "toolBar 0", "statusLine 1", "fileList 1", "status 1", "zoom 5.12",
          "maximize", "borderless 0", "toggleBorderless", "colors 0", "brightness 0", "flash 1", "inverse 1", "auto 1",
          "interval 12000"},
         {"exportScale 3", "ulaPlusPalette 0", "exportFolder /home/me/Spectrum shots", "sheet 1 -20 30 640 480 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettingsFile(path_, c.state);
        const Result r = load(path_);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.calls, concat(concat(c.settingCalls, paletteCalls(c.state.palette)), c.addedCalls));
    }
}

// The lines after line 35 (the export scale, the contact sheet's) are found
// by their key text: an older file without them keeps the defaults (and
// makes no call), their order does not matter, and missing ones keep their
// defaults.
TEST_F(SettingsFileTest, AddedLinesAreFoundByTheirKeyAfterLine35)
{
    auto fixed = defaultLines();
    fixed.resize(kSettingsLines);
    const Calls fixedCalls = concat(kDefaultSettingCalls, paletteCalls(defaultPalette()));
    struct Case {
        const char* name;
        std::vector<std::string> added;
        Calls addedCalls;
    };
    // The sheet's defaults are 0 0 0 0 0 with scale 2. A scale other than 1, 2 or 4, or a negative
    // size, keeps the default. One sheet call is made after all other added calls, and only if a
    // sheet key matched. Export Scale is clamped to 1..8, and each Export Scale line calls again,
    // in file order. ULA+ is on only for 1. An empty folder makes no call.
    const Case cases[] = {
        {"older 35-line file", {}, {}},
        {"all, in another order",
         {"Contact Sheet Scale=1", "Contact Sheet Height=300", "Contact Sheet=1", "Contact Sheet Left=5",
          "Contact Sheet Top=-6", "Contact Sheet Width=400"},
         {"sheet 1 5 -6 400 300 1"}},
        {"some missing", {"Contact Sheet=1", "Contact Sheet Scale=4"}, {"sheet 1 0 0 0 0 4"}},
        {"unknown lines and blanks left alone",
         {"Something Later=7", "", "Contact Sheet Top=9"},
         {"sheet 0 0 9 0 0 2"}},
        {"scale other than 1, 2, 4", {"Contact Sheet Scale=3"}, {"sheet 0 0 0 0 0 2"}},
        {"negative size", {"Contact Sheet Width=-5", "Contact Sheet Height=-1"}, {"sheet 0 0 0 0 0 2"}},
        {"with the export scale, after the sheet's lines",
         {"Contact Sheet=1", "Export Scale=5"},
         {"exportScale 5", "sheet 1 0 0 0 0 2"}},
        {"the key is matched exactly",
         {"contact sheet=1", "Contact Sheet =1", " Contact Sheet=1", "Contact Sheet Columns=6"},
         {}},
        {"export scale on line 36", {"Export Scale=4"}, {"exportScale 4"}},
        {"export scale after an unknown line", {"Contact Sheet Columns=6", "Export Scale=2"}, {"exportScale 2"}},
        {"an empty line before the export scale", {"", "Export Scale=5"}, {"exportScale 5"}},
        {"export scale above 8 clamps", {"Export Scale=12"}, {"exportScale 8"}},
        {"export scale below 1 clamps", {"Export Scale=0"}, {"exportScale 1"}},
        {"the export scale's key is matched exactly", {"export scale=3", "Export Scale =3", " Export Scale=3"}, {}},
        {"ULA+ palette off", {"ULA+ Palette=0"}, {"ulaPlusPalette 0"}},
        {"ULA+ palette on, before the sheet's lines", {"ULA+ Palette=1", "Contact Sheet=1"},
         {"ulaPlusPalette 1", "sheet 1 0 0 0 0 2"}},
        {"a ULA+ palette value other than 1 is off", {"ULA+ Palette=2"}, {"ulaPlusPalette 0"}},
        {"the ULA+ palette's key is matched exactly", {"ULA+ palette=0", "ULA Palette=0"}, {}},
        {"export folder", {"Export Folder=/home/me/shots"}, {"exportFolder /home/me/shots"}},
        {"an export folder's bytes as they stand, = and blanks too",
         {"Export Folder= /a=b/\xD0\x96 \n/"},
         {"exportFolder  /a=b/\xD0\x96 \n/"}},
        {"an empty export folder calls nothing", {"Export Folder="}, {}},
        {"the export folder's key is matched exactly", {"export folder=/x", "Export Folder =/x"}, {}},
        {"the last of two export scales wins",
         {"Export Scale=3", "Export Scale=6"},
         {"exportScale 3", "exportScale 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = fixed;
        lines.insert(lines.end(), c.added.begin(), c.added.end());
        write(joined(lines));
        const Result r = load(path_);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.calls, concat(fixedCalls, c.addedCalls));
    }
    // A value that is no integer stops the load as on the fixed lines.
    auto bad = fixed;
    bad.push_back("Export Scale=big");
    write(joined(bad));
    EXPECT_EQ(load(path_).error, "'big' is not a valid integer value");
}

// The export folder is kept as its bytes; one that the file's lines could
// not hold (a CR ends a line, a Ctrl+Z the file) is not kept at all.
TEST_F(SettingsFileTest, ExportFolderIsKeptWhenItsLineCanHoldIt)
{
    // A CR in the folder would end its line and a 0x1A would end the file, so such a folder is
    // written as empty. LF, = and non-ASCII bytes are kept.
    const struct {
        std::string folder, kept;
    } cases[] = {
        {"/home/me/shots", "/home/me/shots"},
        {"/x/caf\xC3\xA9 =1\n", "/x/caf\xC3\xA9 =1\n"},
        {"/x/a\rb", ""},
        {"/x/a\x1A" "b", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        SettingsState s;
        s.exportFolder = c.folder;
        writeSettingsFile(path_, s);
        // ULA+ Palette=1 is the default state's value, so the folder line must come right after it
        // and be the file's last line.
        EXPECT_TRUE(read().ends_with("ULA+ Palette=1\r\nExport Folder=" + c.kept + "\r\n"));
        EXPECT_EQ(readSettingsState(path_).exportFolder, c.kept);
    }
}

// Each value at the ends of its type. The zoom factor is set to an int32 limit divided by 100, so
// the written percentage hits that limit. The unsigned interval is written as a signed 32-bit
// number: 4294967295 as -1, and 2147483648 as -2147483648.
TEST_F(SettingsFileTest, ExtremeValuesWriteAndReadBack)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::int32_t left, top;
        double zoom;
        std::uint32_t interval;
        const char* lines;  // lines 4 and 5, and 10 and 18 as written
    };
    const Case cases[] = {
        {"largest", kMin, kMax, kMax / 100.0, 4294967295u,
         "Window Left=-2147483648\r\nWindow Top=2147483647\r\nZoom Value=2147483647\r\nInterval=-1\r\n"},
        {"smallest", kMax, kMin, kMin / 100.0, 2147483648u,
         "Window Left=2147483647\r\nWindow Top=-2147483648\r\nZoom Value=-2147483648\r\nInterval=-2147483648\r\n"},
        {"largest positive interval", 0, 0, 0.01, 2147483647u,
         "Window Left=0\r\nWindow Top=0\r\nZoom Value=1\r\nInterval=2147483647\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsState s;
        s.windowLeft = c.left;
        s.windowTop = c.top;
        s.zoomFactor = c.zoom;
        s.interval = c.interval;
        writeSettingsFile(path_, s);
        const std::vector<std::string> lines = [&] {
            std::vector<std::string> all;
            const std::string text = read();
            for (std::size_t pos = 0, end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
                all.push_back(text.substr(pos, end - pos) + "\r\n");
            return all;
        }();
        // The 35 fixed lines, "Export Scale=", the contact sheet's 6, "ULA+ Palette=", "Export Folder=".
        ASSERT_EQ(lines.size(), 44u);
        EXPECT_EQ(lines[3] + lines[4] + lines[9] + lines[17], c.lines);
        // Read back, every value is the one written.
        const Result r = load(path_);
        EXPECT_EQ(r.error, "");
        // In kDefaultCalls, index 1 is left, 2 is top, 7 is zoom and 15 is interval. Read back, an
        // interval of -1 becomes 4294967295 again.
        Calls expected = kDefaultCalls;
        // Formatted the same way as FakeTarget::add, so both sides show the same six significant
        // digits of kMax / 100.0.
        std::ostringstream zoom;
        zoom << "zoom " << c.zoom;
        expected[1] = "left " + std::to_string(c.left);
        expected[2] = "top " + std::to_string(c.top);
        expected[7] = zoom.str();
        expected[15] = "interval " + std::to_string(c.interval);
        EXPECT_EQ(r.calls, expected);
    }
}

// Writing through a symbolic link rewrites the file it points to and leaves the link itself in
// place.
TEST_F(SettingsFileTest, LinkedFileIsWrittenThroughTheLink)
{
    // A pxw.ini kept with the user's other settings and linked into place.
    const fs::path kept = dir_ / "dotfiles" / "pxw.ini";
    fs::create_directories(kept.parent_path());
    writeSettingsFile(kept.string(), SettingsState{});
    fs::remove(path_);
    // The link target is relative, so it resolves against dir_, the folder that holds the link.
    fs::create_symlink("dotfiles/pxw.ini", path_);

    writeSettingsFile(path_, customState());
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(fs::read_symlink(path_), "dotfiles/pxw.ini");
    const Result r = load(kept.string());
    EXPECT_EQ(r.error, "");
    // Loading through the link and loading the target give the same calls. The custom zoom of 5.12
    // shows that the custom state reached the target.
    EXPECT_EQ(r.calls, load(path_).calls);
    EXPECT_NE(std::find(r.calls.begin(), r.calls.end(), "zoom 5.12"), r.calls.end());
}

// In each case loadSettings makes one call, save, and nothing else. The cases are a missing file,
// a missing folder, a file standing where the folder should be, an empty file, and a first line
// that is not exactly the header. Lines end at CR, so with LF alone the first line runs on into
// the next and no longer matches.
TEST_F(SettingsFileTest, MissingOrForeignFileIsReplaced)
{
    // dir_/plain is a file, so dir_/plain/pxw.ini has a file in its folder's place.
    std::ofstream(dir_ / "plain") << "x";
    auto wrongCase = defaultLines();
    wrongCase[0] = "INI File for Pixwell";
    auto trailingBlank = defaultLines();
    trailingBlank[0] += " ";
    struct Case {
        const char* name;
        std::string path;
        const char* content;  // nullptr: nothing is written
    };
    const std::string lfOnly = joined(defaultLines(), "\n");
    const std::string wrongCaseText = joined(wrongCase);
    const std::string trailingBlankText = joined(trailingBlank);
    const Case cases[] = {
        {"missing file", path_, nullptr},
        {"missing folder", (dir_ / "none" / "pxw.ini").string(), nullptr},
        {"file in the folder's place", (dir_ / "plain" / "pxw.ini").string(), nullptr},
        {"empty file", path_, ""},
        {"first line in another case", path_, wrongCaseText.c_str()},
        {"first line with a trailing blank", path_, trailingBlankText.c_str()},
        {"line feeds only", path_, lfOnly.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed before each case so that the missing-file cases really lack it and
        // no earlier content carries over.
        fs::remove(path_);
        if (c.content)
            write(c.content);
        const Result r = load(c.path);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.calls, Calls{"save"});
    }
}

TEST_F(SettingsFileTest, UnreadableFileAppliesNothing)
{
    // A folder at the path is reported as an error and is not replaced. No call is made, not even
    // save.
    const Result r = load(dir_.string());  // a folder exists but cannot be read as a file
    EXPECT_EQ(r.error, "Cannot open file " + dir_.string() + ": not a regular file");
    EXPECT_EQ(r.calls, Calls{});
}

// A CR LF or a lone CR ends a line. A Ctrl+Z (0x1A) ends the file, and whatever follows it is not
// read. The last line needs no ending.
TEST_F(SettingsFileTest, LineEndingsAndEndMark)
{
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"CR LF", joined(defaultLines())},
        {"CR only", joined(defaultLines(), "\r")},
        {"Ctrl+Z after the last line", joined(defaultLines()) + "\x1a" + "junk\r\n"},
        {"no ending after the last line", joined(defaultLines()).substr(0, joined(defaultLines()).size() - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.content);
        const Result r = load(path_);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.calls, kDefaultCalls);
    }
}

TEST_F(SettingsFileTest, SingleLineValues)
{
    // run must appear in the calls exactly as given, so the neighbours in it
    // pin down order and that nothing else happens in between.
    struct Case {
        const char* name;
        int line;
        std::string text;
        Calls run;
    };
    // Zoom Value is a percentage, so 250 gives 2.5. Flags are on only for exactly 1, so $FF (255)
    // clears one, and -1 from a missing = clears one too. Interval 0 gives 5000, and -1 reads as
    // 4294967295. Each palette value keeps its low 24 bits, so $FF0000FF gives 255 and -1 gives
    // 16777215. Fixed lines are taken by position, with their key text unread.
    const Case cases[] = {
        {"zoom applies before the scale",
         10,
         "Zoom Value=250",
         {"status 0", "zoom 2.5", "setScale100", "borderless 0"}},
        {"scale 2", 11, "Window Scale=2", {"zoom 1", "setScale200", "borderless 0"}},
        {"unknown scale does nothing", 11, "Window Scale=7", {"zoom 1", "borderless 0"}},
        {"caption 0 clicks borderless",
         12,
         "Caption=0",
         {"setScale100", "borderless 0", "toggleBorderless", "colors 0"}},
        {"caption 5 counts as shown", 12, "Caption=5", {"setScale100", "borderless 0", "colors 0"}},
        {"interval 0 is the default", 18, "Interval=0", {"auto 0", "interval 5000", "palette 0 0"}},
        {"negative interval", 18, "Interval=-1", {"auto 0", "interval 4294967295", "palette 0 0"}},
        {"leading blank", 4, "Window Left= 100", {"center 1", "left 100", "top 0"}},
        {"equals sign in the first column", 4, "=5", {"center 1", "left -1", "top 0"}},
        {"no equals sign clears a flag", 3, "Center Window", {"center 0", "left 0"}},
        {"the key text is not checked", 5, "Anything=9", {"left 0", "top 9", "toolBar 1"}},
        {"line 2 is skipped", 2, "Center Window=0", {"center 1", "left 0"}},
        {"values other than 1 clear", 6, "Show Tools Bar=2", {"top 0", "toolBar 0", "statusLine 1"}},
        {"hex $ flag", 15, "Flash=$1", {"brightness 1", "flash 1", "inverse 0"}},
        {"hex 0x flag", 13, "Colors=0x1", {"borderless 0", "colors 1", "brightness 1"}},
        {"hex $FF is not 1", 16, "Inverse=$FF", {"flash 0", "inverse 0", "auto 0"}},
        {"palette top byte ignored", 20, "$FF0000FF", {"interval 5000", "palette 0 255", "palette 1 13107200"}},
        {"palette hex 0x", 21, "0x10", {"palette 0 0", "palette 1 16", "palette 2 200"}},
        {"negative palette value", 22, "-1", {"palette 1 13107200", "palette 2 16777215", "palette 3 13107400"}},
        {"lines after 35 unread", 36, "not a number", {"palette 15 16777215"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(defaultWith(c.line, c.text));
        const Result r = load(path_);
        EXPECT_EQ(r.error, "");
        // std::search finds run as a contiguous stretch of the calls, so any extra call between
        // its neighbours fails the case.
        EXPECT_NE(std::search(r.calls.begin(), r.calls.end(), c.run.begin(), c.run.end()), r.calls.end())
            << ::testing::PrintToString(r.calls);
    }
}

TEST_F(SettingsFileTest, BadValueStopsWithEarlierLinesApplied)
{
    const Calls cutCalls = {"borderless 0", "colors 0", "brightness 0",       "flash 0",
                            "inverse 0",    "auto 0",   "interval 4294967295"};
    auto firstTen = defaultLines();
    firstTen.resize(10);
    const std::string endMarked = defaultWith(4, "Window Left=12\x1a"
                                                 "34");

    struct Case {
        const char* name;
        std::string content;
        const char* error;
        Calls calls;
    };
    const Case cases[] = {
        {"trailing blank", defaultWith(4, "Window Left=100 "), "'100 ' is not a valid integer value", {"center 1"}},
        // A NUL or other control byte in a value does not cut the message short.
        {"NUL in a value",
         defaultWith(4, std::string("Window Left=1\0002\x7f", 16)),
         "'1\\x002\\x7F' is not a valid integer value",
         {"center 1"}},
        {"line feed in a value",
         defaultWith(5, "Window Top=3\n4"),
         "'3\\x0A4' is not a valid integer value",
         {"center 1", "left 0"}},
        // The caption line is converted before its check mark is touched.
        {"bad caption", defaultWith(12, "Caption=no"), "'no' is not a valid integer value",
         Calls(kDefaultSettingCalls.begin(), kDefaultSettingCalls.begin() + 9)},
        {"bad palette entry", defaultWith(25, "cyan"), "'cyan' is not a valid integer value",
         concat(kDefaultSettingCalls, paletteCalls(defaultPalette(), 5))},
        // Missing lines read as empty: -1 for the settings, an error for the
        // first palette entry.
        {"file cut after line 10", joined(firstTen), "'' is not a valid integer value",
         concat({"center 1", "left 0", "top 0", "toolBar 1", "statusLine 1", "fileList 0", "status 0", "zoom 1"},
                cutCalls)},
        {"Ctrl+Z ends the file", endMarked, "'' is not a valid integer value",
         concat({"center 1", "left 12", "top -1", "toolBar 0", "statusLine 0", "fileList 0", "status 0", "zoom -0.01"},
                cutCalls)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.content);
        const Result r = load(path_);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.calls, c.calls);
    }
}

// Root may write any file, so this runs as another user: ctest runs it
// again as nobody.
using SettingsFileUnprivileged = SettingsFileTest;

// With the file made read-only, writing throws "File access denied" and leaves its content as it
// was.
TEST_F(SettingsFileUnprivileged, ReadOnlyFileIsNotReplaced)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file; ctest runs this case as nobody";
    write("kept");
    ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
    try {
        writeSettingsFile(path_, SettingsState{});
        ADD_FAILURE() << "written";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "File access denied");
    }
    EXPECT_EQ(read(), "kept");
}

// readSettingsState gives back the state that was written, with the zoom as a whole percentage.
// Unlike loadSettings, it throws on a missing file instead of writing a new one. A file without
// the header throws a message that names the path.
TEST_F(SettingsFileTest, ReadSettingsStateGivesTheStateWritten)
{
    const SettingsState custom = customState();
    writeSettingsFile(path_, custom);
    SettingsState expected = custom;
    expected.zoomFactor = 512 / 100.0;  // written as a whole percentage
    EXPECT_EQ(readSettingsState(path_), expected);
    EXPECT_THROW(readSettingsState((dir_ / "none.ini").string()), PlatformError);
    write("foreign\r\n");
    try {
        readSettingsState(path_);
        ADD_FAILURE() << "a foreign file was read";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Not a Pixwell settings file: " + path_);
    }
}

}  // namespace
}  // namespace pxw
