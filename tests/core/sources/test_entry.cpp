// Entry strings (plain paths and container slices) and reading the screen an
// entry names.
#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/sources/Scans.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <vector>

namespace pxw {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------- parsing

TEST(EntryParse, ContainerFormIsRecognisedOnlyWhenCompleteAtTheEnd)
{
    struct Case {
        std::string entry;
        std::optional<ContainerEntry> expected;
    };
    const std::string control = std::string("A/B>C\x01\x1f") + "D";  // 8 bytes
    const std::vector<Case> cases = {
        {"/home/me/DISK.TRD/SCREEN   > 8192,6912", ContainerEntry{"/home/me/DISK.TRD", "SCREEN  ", "8192", "6912"}},
        {"/d/img.scl/Unknown > 9,6912", ContainerEntry{"/d/img.scl", "Unknown", "9", "6912"}},
        {"x/Unknown > 1,2", ContainerEntry{"x", "Unknown", "1", "2"}},
        // The 8-character name is tried before "Unknown".
        {"a//Unknown > 1,2", ContainerEntry{"a", "/Unknown", "1", "2"}},
        {"/d/x.trd/AB >CDEF > 256,6912", ContainerEntry{"/d/x.trd", "AB >CDEF", "256", "6912"}},
        {"/d/x.trd/ > 1,2   > 3,4", ContainerEntry{"/d/x.trd", " > 1,2  ", "3", "4"}},
        {"/d/x.trd/" + control + " > 0,0", ContainerEntry{"/d/x.trd", control, "0", "0"}},
        {"/t.trd/         > 007,99999999999999999999",
         ContainerEntry{"/t.trd", "        ", "007", "99999999999999999999"}},
        // Missing digits, non-digits.
        {"/d/x.trd/SCREEN   > ,6912", std::nullopt},
        {"/d/x.trd/SCREEN   > 8192,", std::nullopt},
        {"/d/x.trd/SCREEN   > 8192", std::nullopt},
        {"/d/x.trd/SCREEN   > 8a92,6912", std::nullopt},
        {"/d/x.trd/SCREEN   > -1,6912", std::nullopt},
        {"/d/x.trd/SCREEN   >  8192,6912", std::nullopt},
        // Empty container path.
        {"/ABCDEFGH > 1,2", std::nullopt},
        {"/Unknown > 1,2", std::nullopt},
        // A name of the wrong length, and a plain path holding " > ".
        {"/d/x.trd/SCREENXXX > 1,2", std::nullopt},
        {"/d/x.trd/SCREEN1 > 1,2", std::nullopt},
        {"/home/me/a > b.scr", std::nullopt},
        // Trailing garbage.
        {"/d/x.trd/SCREEN   > 8192,6912 ", std::nullopt},
        {"/d/x.trd/SCREEN   > 8192,6912x", std::nullopt},
        // Shorter than the form.
        {"", std::nullopt},
        {"1,2", std::nullopt},
        {" > 1,2", std::nullopt},
        {"/ > 1,2", std::nullopt},
        {"a/b > 1,2", std::nullopt},
        {"nknown > 1,2", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = parseContainerEntry(c.entry);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.entry;
        if (!got)
            continue;
        EXPECT_EQ(got->container, c.expected->container) << c.entry;
        EXPECT_EQ(got->name, c.expected->name) << c.entry;
        EXPECT_EQ(got->offset, c.expected->offset) << c.entry;
        EXPECT_EQ(got->size, c.expected->size) << c.entry;
    }
}

TEST(EntryParse, ContainerEntryBuildsTheTextThatParsesBack)
{
    const std::string text = containerEntry("/home/me/DISK.TRD", "SCREEN  ", 8192, 6912);
    EXPECT_EQ(text, "/home/me/DISK.TRD/SCREEN   > 8192,6912");
    const auto back = parseContainerEntry(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "SCREEN  ");
    EXPECT_EQ(containerEntry("/a.scl", "Unknown", 0, 4294967296ull), "/a.scl/Unknown > 0,4294967296");
}

TEST(EntryParse, FileNamePartAndExtension)
{
    struct Case {
        std::string path, fileName, extension;
    };
    const std::vector<Case> cases = {
        {"/a.b/c", "c", ""},
        {"/x/PIC.$C!", "PIC.$C!", ".$C!"},
        {"pic.tar.scr", "pic.tar.scr", ".scr"},
        {"/a/.hidden", ".hidden", ".hidden"},
        {"/a/b.", "b.", "."},
        {"/dir/", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileNamePart(c.path), c.fileName) << c.path;
        EXPECT_EQ(extensionOf(c.path), c.extension) << c.path;
    }
}

TEST(EntryParse, FileNameAndLabel)
{
    struct Case {
        std::string entry, fileName, labelName, labelHint;
    };
    const std::vector<Case> cases = {
        {"", "NO FILE", "", ""},
        {"/home/me/PIC.SCR", "/home/me/PIC.SCR", "PIC.SCR", "/home/me/PIC.SCR"},
        {"PIC.SCR", "PIC.SCR", "PIC.SCR", "PIC.SCR"},
        {"/home/me/DISK.TRD/SCREEN   > 8192,6912", "/home/me/DISK.TRD/SCREEN  ", "SCREEN  ", "/home/me/DISK.TRD"},
        {"/d/a.scl/Unknown > 9,6912", "/d/a.scl/Unknown", "Unknown", "/d/a.scl"},
        {"/home/me/a > b.scr", "/home/me/a > b.scr", "a > b.scr", "/home/me/a > b.scr"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entryFileName(c.entry), c.fileName) << c.entry;
        const EntryLabel label = entryLabel(c.entry);
        EXPECT_EQ(label.name, c.labelName) << c.entry;
        EXPECT_EQ(label.hint, c.labelHint) << c.entry;
    }
}

// ---------------------------------------------------------------- loading

constexpr std::uint8_t kSpare = 0xEE;  // marks bytes nothing should write

// Bytes whose value tells their position apart within 251 bytes.
Bytes pattern(std::size_t n, std::size_t from = 0)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>((from + i) % 251);
    return b;
}

// A Hobeta file: 17 header bytes (the first 9 given, the rest 0) then body.
Bytes hobeta(const Bytes& first9, const Bytes& body)
{
    Bytes b = first9;
    b.resize(kHobetaHeaderBytes, 0);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

const Bytes kValidHeader = {'P', 'I', 'C', ' ', ' ', ' ', ' ', ' ', '$'};

class EntryLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("pxw_entry_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The screen buffer as the viewer prepares it: spare bytes marked, then
    // cleared, then read.
    static ScreenData load(const std::string& entry, std::size_t& got)
    {
        ScreenData s;
        s.fill(kSpare);
        clearScreen(s);
        got = readEntryScreen(entry, s);
        return s;
    }

    static std::string loadError(const std::string& entry)
    {
        ScreenData s{};
        try {
            readEntryScreen(entry, s);
        } catch (const PlatformError& e) {
            return e.what();
        }
        return "(no error)";
    }

    fs::path dir_;
};

TEST_F(EntryLoad, ClearScreenLeavesTheSpareBytesAlone)
{
    ScreenData s;
    s.fill(kSpare);
    clearScreen(s);
    for (std::size_t i : {std::size_t{0}, kPixelBytes - 1})
        EXPECT_EQ(s[i], 0) << i;
    for (std::size_t i : {kPixelBytes, kScreenBytes - 1})
        EXPECT_EQ(s[i], 7) << i;
    for (std::size_t i = kScreenBytes; i < kScreenDataBytes; ++i)
        EXPECT_EQ(s[i], kSpare) << i;
}

TEST_F(EntryLoad, ReadsPlainFilesAndContainerSlices)
{
    struct Check {
        std::size_t at;
        std::uint8_t value;
    };
    struct Case {
        const char* what;
        std::string file;
        Bytes content;
        std::string containerSuffix;  // "" for a plain entry
        std::size_t expectedRead;
        std::vector<Check> checks;
    };
    const Bytes body = pattern(kScreenBytes, 100);
    const Bytes disk = pattern(20000);
    Bytes lowHeader = kValidHeader, highHeader = kValidHeader, edgeHeader = kValidHeader;
    lowHeader[8] = 30;
    highHeader[0] = 129;
    edgeHeader[0] = 31;
    edgeHeader[8] = 128;
    const Bytes shortHobeta = hobeta(kValidHeader, pattern(83, 100));  // 100 bytes
    const Bytes headerLike(kHobetaFileBytes, 'A');
    const std::vector<Case> cases = {
        {"whole .scr", "PIC.SCR", pattern(6912), "", 6912, {{0, 0}, {6911, 6911 % 251}, {6912, kSpare}}},
        {"pixels only", "PIX.SCR", pattern(6144), "", 6144, {{6143, 6143 % 251}, {6144, 7}, {6911, 7}}},
        {"longer file", "LONG.S", pattern(8000), "", 6912, {{6911, 6911 % 251}, {6912, kSpare}}},
        {"not a Hobeta extension", "HDR.SCR", headerLike, "", 6912, {{0, 'A'}, {6912, kSpare}}},
        {"Hobeta header dropped", "PIC.$C!", hobeta(kValidHeader, body), "", 6929, {{0, 100}, {6911, body[6911]}}},
        {"header bytes 31 and 128", "EDGE.$c", hobeta(edgeHeader, body), "", 6929, {{0, 100}}},
        {"header byte below 31", "LOW.$c", hobeta(lowHeader, body), "", 6929, {{0, 'P'}, {17, 100}}},
        {"header byte above 128", "HIGH.$c", hobeta(highHeader, body), "", 6929, {{0, 129}, {17, 100}}},
        // The move covers the whole buffer: cleared pixels, attributes and
        // spare bytes slide down behind the short file's bytes.
        {"short Hobeta file",
         "SHORT.$C",
         shortHobeta,
         "",
         100,
         {{0, 100}, {82, 182}, {83, 0}, {6127, 7}, {6911, kSpare}}},
        {"file shorter than the tested header", "TINY.$c", Bytes(5, 'A'), "", 5, {{0, 'A'}, {5, 0}}},
        {"slice at an offset", "DISK.TRD", disk, "/SCREEN   > 8192,6912", 6912,
         {{0, 8192 % 251}, {6911, (8192 + 6911) % 251}, {6912, kSpare}}},
        {"256-byte slice", "DISK.TRD", disk, "/SMALL    > 00256,256", 256, {{255, 511 % 251}, {256, 0}}},
        {"size above a screen", "DISK.TRD", disk, "/Unknown > 0,10000", 6912, {{6911, 6911 % 251}, {6912, kSpare}}},
        {"slice cut by the file end", "DISK.TRD", disk, "/END      > 19000,6912", 1000,
         {{999, 19999 % 251}, {1000, 0}}},
        {"offset at the end", "DISK.TRD", disk, "/PAST     > 20000,6912", 0, {{0, 0}}},
        {"largest offset", "DISK.TRD", disk, "/PAST     > 2147483647,6912", 0, {{0, 0}}},
        {"no Hobeta test in a slice", "A.$C", headerLike, "/A.$C     > 0,6929", 6912, {{6911, 'A'}, {6912, kSpare}}},
    };
    for (const Case& c : cases) {
        const std::string entry = write(c.file, c.content) + c.containerSuffix;
        std::size_t got = 0;
        const ScreenData s = load(entry, got);
        EXPECT_EQ(got, c.expectedRead) << c.what;
        for (const Check& k : c.checks)
            EXPECT_EQ(s[k.at], k.value) << c.what << " at " << k.at;
    }
}

TEST_F(EntryLoad, FailuresCarryTheUserVisibleTexts)
{
    const std::string disk = write("DISK.TRD", pattern(100));
    fs::create_directories(dir_ / "FOLDER.SCR");
    struct Case {
        std::string entry, message;
    };
    const std::vector<Case> cases = {
        {disk + "/SCREEN   > 2147483648,6912", "'2147483648' is not a valid integer value"},
        {disk + "/SCREEN   > 0,99999999999", "'99999999999' is not a valid integer value"},
        {(dir_ / "missing.scr").string(), "File not found"},
        {(dir_ / "no-dir" / "missing.scr").string(), "File not found"},
        {(dir_ / "MISSING.TRD/SCREEN   > 0,6912").string(), "File not found"},
        // Only plain entries are looked for ignoring case.
        {(dir_ / "disk.trd/SCREEN   > 0,6912").string(), "File not found"},
        {(dir_ / "FOLDER.SCR").string(), "Cannot open file " + (dir_ / "FOLDER.SCR").string() + ": not a regular file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadError(c.entry), c.message) << c.entry;
}

// The error text of loading entry, failing the test when the load has not
// ended within two seconds. A load stuck on a named pipe is then released by
// opening the pipe's writing end, so the test fails instead of hanging.
std::string loadErrorWithinTwoSeconds(const std::string& entry, const std::string& pipe)
{
    auto error = std::async(std::launch::async, [&entry] {
        ScreenData s{};
        try {
            readEntryScreen(entry, s);
        } catch (const PlatformError& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    });
    if (error.wait_for(std::chrono::seconds(2)) == std::future_status::timeout) {
        ADD_FAILURE() << entry << " is still loading after two seconds";
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    return error.get();
}

TEST_F(EntryLoad, SpecialFilesFailAtOnce)
{
    const std::string pipe = (dir_ / "PIPE.SCR").string();
    ASSERT_TRUE(test::makeFifo(pipe));
    const std::string pipeDisk = (dir_ / "PIPE.TRD").string();
    ASSERT_TRUE(test::makeFifo(pipeDisk));
    const std::string socket = (dir_ / "SOCKET.SCR").string();
    ASSERT_TRUE(test::makeSocket(socket));
    const std::string folder = (dir_ / "x.scr").string();
    fs::create_directory(folder);
    struct Case {
        std::string entry;
        std::string refused;  // the path the message names
    };
    const std::vector<Case> cases = {
        {pipe, pipe},
        // Found ignoring case: the message names the file on disk.
        {(dir_ / "Pipe.scr").string(), pipe},
        {pipeDisk + "/SCREEN   > 0,6912", pipeDisk},
        {socket, socket},
        {"/dev/null", "/dev/null"},
        {folder, folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(loadErrorWithinTwoSeconds(c.entry, c.refused), "Cannot open file " + c.refused + ": not a regular file");
    }
}

TEST_F(EntryLoad, NormalisedNameFindsTheFileIgnoringCase)
{
    write("GAME.SCR", pattern(6912, 1));
    write("PIC.$C", hobeta(kValidHeader, pattern(6912, 50)));
    struct Case {
        std::string entry;
        std::size_t expectedRead;
        std::uint8_t first;
    };
    const std::vector<Case> cases = {
        {(dir_ / "Game.scr").string(), 6912, 1},
        {(dir_ / "Pic.$c").string(), 6929, 50},
    };
    for (const Case& c : cases) {
        std::size_t got = 0;
        const ScreenData s = load(c.entry, got);
        EXPECT_EQ(got, c.expectedRead) << c.entry;
        EXPECT_EQ(s[0], c.first) << c.entry;
    }
}

TEST_F(EntryLoad, CaseTwinsEachLoadTheirOwnBytes)
{
    write("GAME.SCR", pattern(6912, 10));
    write("Game.scr", pattern(6912, 20));
    struct Case {
        const char* picked;
        std::uint8_t first;
    };
    const Case cases[] = {{"GAME.SCR", 10}, {"Game.scr", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        const std::string picked = (dir_ / c.picked).string();
        std::size_t got = 0;
        EXPECT_EQ(load(picked, got)[0], c.first);

        // Picked in the open dialog: the folder lists the twins once, as
        // Game.scr, and the picked spelling is what gets loaded.
        EntryList list;
        Selection selection;
        FolderNames names;
        scanFolder(list, picked, selection, &names);
        ASSERT_EQ(list.entries(), std::vector<std::string>{(dir_ / "Game.scr").string()});
        const std::string entry = entryToLoad(list.get(selection.currentIndex), picked, names);
        EXPECT_EQ(entry, picked);
        EXPECT_EQ(load(entry, got)[0], c.first);
    }
}

TEST_F(EntryLoad, NameWithoutFolderIsLookedForInTheCurrentFolder)
{
    write("GAME.SCR", pattern(6912, 3));
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    std::size_t got = 0;
    std::string error;
    ScreenData s{};
    try {
        s = load("Game.scr", got);
    } catch (const PlatformError& e) {
        error = e.what();
    }
    fs::current_path(previous);
    EXPECT_EQ(error, "");
    EXPECT_EQ(got, 6912u);
    EXPECT_EQ(s[0], 3);
}

}  // namespace
}  // namespace pxw
