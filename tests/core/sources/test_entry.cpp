// Entry strings (plain paths and container slices) and reading the screen an
// entry names.
#include "core/formats/Hobeta.h"
#include "core/formats/StandardScreen.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"
#include "core/entry/EntryText.h"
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
#include <limits>
#include <optional>
#include <vector>

namespace pxw {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------- parsing

TEST(EntryParse, ContainerFormIsRecognisedOnlyWhenCompleteAtTheEnd)
{
    // The expected parts of a disk entry: container path, stored name, offset, size, and the first
    // number written out of range, empty when both fit.
    struct DiskFields {
        std::string path, name;
        std::uint64_t offset, size;
        std::string outOfRange;
    };
    struct Case {
        std::string entry;
        std::optional<DiskFields> expected;
    };
    // Expected offset or size for a number too large to keep; the cases show 2147483648 and
    // 4294967296 both land here, while 007 still parses as 7.
    constexpr std::uint64_t kUnfit = std::numeric_limits<std::uint64_t>::max();
    // Eight raw bytes holding '/', '>' and two control bytes: the name is split off by its length,
    // not by its characters. The 'D' is a separate literal so that it is not read as a further hex
    // digit of \x1f.
    const std::string control = std::string("A/B>C\x01\x1f") + "D";  // 8 bytes
    // Matched from the end: " > ", digits, a comma, digits, then nothing. Before that comes an
    // 8-byte name or "Unknown", then a '/' and a non-empty path. In "x/Unknown > 1,2" the 8 bytes
    // "/Unknown" have no '/' before them, so "Unknown" is taken and the path is "x". In "/d/x.trd/
    // > 1,2   > 3,4" only the last " > 3,4" gives the numbers.
    const std::vector<Case> cases = {
        {"/home/me/DISK.TRD/SCREEN   > 8192,6912", DiskFields{"/home/me/DISK.TRD", "SCREEN  ", 8192, 6912, ""}},
        {"/d/img.scl/Unknown > 9,6912", DiskFields{"/d/img.scl", "Unknown", 9, 6912, ""}},
        {"x/Unknown > 1,2", DiskFields{"x", "Unknown", 1, 2, ""}},
        // The 8-character name is tried before "Unknown".
        {"a//Unknown > 1,2", DiskFields{"a", "/Unknown", 1, 2, ""}},
        {"/d/x.trd/AB >CDEF > 256,6912", DiskFields{"/d/x.trd", "AB >CDEF", 256, 6912, ""}},
        {"/d/x.trd/ > 1,2   > 3,4", DiskFields{"/d/x.trd", " > 1,2  ", 3, 4, ""}},
        {"/d/x.trd/" + control + " > 0,0", DiskFields{"/d/x.trd", control, 0, 0, ""}},
        {"/t.trd/         > 007,99999999999999999999",
         DiskFields{"/t.trd", "        ", 7, kUnfit, "99999999999999999999"}},
        // Past 32 bits: the first such number, as written, is kept for the load's error.
        {"/t.trd/ABCDEFGH > 02147483648,4294967296",
         DiskFields{"/t.trd", "ABCDEFGH", kUnfit, kUnfit, "02147483648"}},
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
    // Rejected forms compare only whether there is a result. Each accepted one checks every field,
    // with the disk step at steps[0].
    for (const Case& c : cases) {
        const auto got = parseEntry(c.entry);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.entry;
        if (!got)
            continue;
        ASSERT_TRUE(isDiskEntry(*got)) << c.entry;
        EXPECT_EQ(got->path, c.expected->path) << c.entry;
        EXPECT_EQ(got->steps[0].label, c.expected->name) << c.entry;
        EXPECT_EQ(got->steps[0].number, c.expected->offset) << c.entry;
        EXPECT_EQ(got->steps[0].size, c.expected->size) << c.entry;
        EXPECT_EQ(got->outOfRange, c.expected->outOfRange) << c.entry;
    }
}

// The disk text is path, '/', the 8-byte label, " > ", offset, a comma and size. The label's two
// trailing spaces plus the separator's own space make the three spaces before '>'.
TEST(EntryParse, DiskEntryBuildsTheTextThatParsesBack)
{
    const std::string text = entryText(diskEntry("/home/me/DISK.TRD", "SCREEN  ", 8192, 6912));
    EXPECT_EQ(text, "/home/me/DISK.TRD/SCREEN   > 8192,6912");
    const auto back = parseEntry(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->steps.at(0).label, "SCREEN  ");
    // "Unknown" takes the disk form too, and a size of 4294967296 is written out in full.
    EXPECT_EQ(entryText(diskEntry("/a.scl", "Unknown", 0, 4294967296ull)), "/a.scl/Unknown > 0,4294967296");
    // A disk file step whose label is no stored name cannot take the disk
    // form; it takes the inner one and still reads back.
    const std::string odd = entryText(diskEntry("/a.trd", "NAME", 1, 2));
    // A 4-byte label is neither 8 bytes nor "Unknown", so the disk form would not parse back; the
    // other form keeps label, offset and size, as checked below.
    EXPECT_EQ(odd, "/a.trd >> NAME <disk1,2:4>");
    const auto oddBack = parseEntry(odd);
    ASSERT_TRUE(oddBack);
    EXPECT_EQ(oddBack->steps.at(0).label, "NAME");
    EXPECT_EQ(oddBack->steps.at(0).number, 1u);
    EXPECT_EQ(oddBack->steps.at(0).size, 2u);
}

// The file name part is what follows the last '/'. The extension runs from the last '.' in that
// part, dot included. Dots in folder names are ignored, a leading dot makes the whole name the
// extension, and a trailing '/' or an empty path gives both empty.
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

// ---------------------------------------------------------------- loading

constexpr std::uint8_t kSpare = 0xEE;  // marks bytes nothing should write

// Bytes whose value tells their position apart within 251 bytes.
Bytes pattern(std::size_t n, std::size_t from = 0)
{
    Bytes b(n);
    // Values cycle with period 251, so pattern(3, 250) is {250, 0, 1}. A slice read from an offset
    // off by fewer than 251 bytes holds different values from the one expected.
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>((from + i) % 251);
    return b;
}

// A Hobeta file: 17 header bytes (the first 9 given, the rest 0) then body.
Bytes hobeta(const Bytes& first9, const Bytes& body)
{
    // first9 is padded with zeros to the header length and the body follows at once, so the file
    // is kHobetaHeaderBytes plus the body's size.
    Bytes b = first9;
    b.resize(kHobetaHeaderBytes, 0);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A space-padded name with '$' at byte 8. The cases below change byte 0 and byte 8 to find which
// header byte values the loader accepts.
const Bytes kValidHeader = {'P', 'I', 'C', ' ', ' ', ' ', ' ', ' ', '$'};

class EntryLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name holds the test's name and the process id. It is removed before it is
        // made, so files left by an interrupted run cannot change what a test finds.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("pxw_entry_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary, so the file is complete and closed before its path is returned.
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The picture an entry names, and how many bytes it was decoded from.
    static Picture load(const std::string& entry, std::size_t& got)
    {
        // got receives sourceBytes: the file bytes the picture came from, header bytes included.
        Picture p = readEntryPicture(entry);
        got = p.sourceBytes;
        return p;
    }

    // Returns the text of a PlatformError, or "(no error)" when the load succeeds; any other
    // exception leaves the function and fails the test.
    static std::string loadError(const std::string& entry)
    {
        try {
            (void)readEntryPicture(entry);
        } catch (const PlatformError& e) {
            return e.what();
        }
        return "(no error)";
    }

    fs::path dir_;
};

// The picture of a screen whose first bytes are screen and the rest blank
// (pixels 0, attributes 7), coloured when it was read whole.
Picture screenPicture(const Bytes& screen, bool coloured)
{
    // Starts blank, with pixel bytes 0 and attribute bytes 7. At most kScreenBytes of screen are
    // then copied over the start, so a 100-byte screen fills only the first 100 pixel bytes.
    Bytes whole(kScreenBytes, 0);
    std::fill(whole.begin() + kPixelBytes, whole.end(), 7);
    std::copy_n(screen.begin(), std::min(screen.size(), kScreenBytes), whole.begin());
    Picture p = decodeStandardScreen(whole);
    // Taken from the caller, because the expected colour depends on how much the real load read,
    // not on these bytes.
    p.hasColour = coloured;
    return p;
}

// True when two pictures show the same pixels in both flash phases.
bool samePixels(const Picture& a, const Picture& b)
{
    // Colour and source size are left out; the tests check those on their own.
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels && a.flashPixels == b.flashPixels;
}

TEST_F(EntryLoad, BlankScreenIsBlackWithoutColour)
{
    // The picture for nothing loaded: full screen size, every code 0, no colour and no flash
    // phase.
    const Picture blank = blankScreen();
    EXPECT_EQ(blank.width, kScreenWidth);
    EXPECT_EQ(blank.height, kScreenHeight);
    EXPECT_FALSE(blank.hasColour);
    EXPECT_TRUE(blank.flashPixels.empty());
    EXPECT_TRUE(std::all_of(blank.pixels.begin(), blank.pixels.end(), [](std::uint8_t code) { return code == 0; }));
}

TEST_F(EntryLoad, ReadsPlainFilesAndContainerSlices)
{
    struct Case {
        const char* what;
        std::string file;
        Bytes content;
        std::string containerSuffix;  // "" for a plain entry
        // The sourceBytes the load should report, header bytes included.
        std::size_t expectedRead;
        Bytes screen;  // the screen bytes shown, the rest blank
    };
    // A whole screen whose values start at 100, so it is told apart from bytes at a file's start.
    const Bytes body = pattern(kScreenBytes, 100);
    // 20000 bytes, so slices can sit inside it, be cut by its end, or start at or past it.
    const Bytes disk = pattern(20000);
    // The cases show header bytes 31 and 128 accepted, while 30 or 129 keep the header as part of
    // the screen shown.
    Bytes lowHeader = kValidHeader, highHeader = kValidHeader, edgeHeader = kValidHeader;
    lowHeader[8] = 30;
    highHeader[0] = 129;
    edgeHeader[0] = 31;
    edgeHeader[8] = 128;
    // 17 header bytes and 83 body bytes.
    const Bytes shortHobeta = hobeta(kValidHeader, pattern(83, 100));  // 100 bytes
    // Every byte is 'A', inside the accepted header range. So only the extension decides whether a
    // header is dropped: as HDR.SCR, and inside a slice, the first 6912 bytes are shown as they
    // are.
    const Bytes headerLike(kHobetaHeaderBytes + kScreenBytes, 'A');
    // A Hobeta file that ends before its length field does; the case expects all 12 bytes counted
    // and a blank screen.
    Bytes cutInLength = hobeta(kValidHeader, body);
    cutInLength.resize(12);  // ends inside the length field (bytes 11 and 12)
    // The disk bytes from 'from' for n bytes, which is what a slice entry should show.
    const auto slice = [&disk](std::size_t from, std::size_t n) {
        return Bytes(disk.begin() + static_cast<std::ptrdiff_t>(from),
                     disk.begin() + static_cast<std::ptrdiff_t>(from + n));
    };
    // Worked reads: a Hobeta file counts 17 + 6912 = 6929 bytes. A plain file or slice reads at
    // most kScreenBytes, so 8000 bytes or a size of 10000 give 6912. A slice at 19000 of 20000
    // bytes gets 1000. An offset at or past the end reads 0 and shows a blank screen.
    const std::vector<Case> cases = {
        {"whole .scr", "PIC.SCR", pattern(6912), "", 6912, pattern(6912)},
        {"pixels only", "PIX.SCR", pattern(6144), "", 6144, pattern(6144)},
        {"longer file", "LONG.S", pattern(8000), "", 6912, pattern(6912)},
        {"not a Hobeta extension", "HDR.SCR", headerLike, "", 6912, Bytes(6912, 'A')},
        {"Hobeta header dropped", "PIC.$C!", hobeta(kValidHeader, body), "", 6929, body},
        {"header bytes 31 and 128", "EDGE.$c", hobeta(edgeHeader, body), "", 6929, body},
        {"header byte below 31", "LOW.$c", hobeta(lowHeader, body), "", 6929, hobeta(lowHeader, body)},
        {"header byte above 128", "HIGH.$c", hobeta(highHeader, body), "", 6929, hobeta(highHeader, body)},
        // The screen of a short Hobeta file is its bytes after the header on
        // a blank screen.
        {"short Hobeta file", "SHORT.$C", shortHobeta, "", 100, pattern(83, 100)},
        {"file shorter than the tested header", "TINY.$c", Bytes(5, 'A'), "", 5, Bytes(5, 'A')},
        {"Hobeta file cut inside its length field", "CUT.$c", cutInLength, "", 12, {}},
        {"slice at an offset", "DISK.TRD", disk, "/SCREEN   > 8192,6912", 6912, slice(8192, 6912)},
        {"256-byte slice", "DISK.TRD", disk, "/SMALL    > 00256,256", 256, slice(256, 256)},
        {"size above a screen", "DISK.TRD", disk, "/Unknown > 0,10000", 6912, slice(0, 6912)},
        {"slice cut by the file end", "DISK.TRD", disk, "/END      > 19000,6912", 1000, slice(19000, 1000)},
        {"offset at the end", "DISK.TRD", disk, "/PAST     > 20000,6912", 0, {}},
        {"largest offset", "DISK.TRD", disk, "/PAST     > 2147483647,6912", 0, {}},
        {"no Hobeta test in a slice", "A.$C", headerLike, "/A.$C     > 0,6929", 6912, Bytes(6912, 'A')},
    };
    for (const Case& c : cases) {
        // The suffix makes the written file the container of a slice entry.
        const std::string entry = write(c.file, c.content) + c.containerSuffix;
        std::size_t got = 0;
        const Picture p = load(entry, got);
        EXPECT_EQ(got, c.expectedRead) << c.what;
        // Colour is expected exactly when at least a whole screen was read, so the 6929-byte
        // Hobeta reads count as coloured too.
        EXPECT_EQ(p.hasColour, c.expectedRead >= kScreenBytes) << c.what;
        const Picture want = screenPicture(c.screen, c.expectedRead >= kScreenBytes);
        EXPECT_TRUE(samePixels(p, want)) << c.what;
    }
}

TEST_F(EntryLoad, FailuresCarryTheUserVisibleTexts)
{
    // 100 bytes. The first two cases fail on their numbers, quoted as written; 2147483647 loads in
    // the test above, so 2147483648 is the first offset refused.
    const std::string disk = write("DISK.TRD", pattern(100));
    fs::create_directories(dir_ / "FOLDER.SCR");
    struct Case {
        std::string entry, message;
    };
    // A container path is not matched ignoring case, so disk.trd fails although DISK.TRD exists.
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
    // The load runs on its own thread so a blocked open can be timed out. entry is captured by
    // reference, which holds because get() waits for the thread before returning.
    auto error = std::async(std::launch::async, [&entry] {
        try {
            (void)readEntryPicture(entry);
        } catch (const PlatformError& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    });
    if (error.wait_for(std::chrono::seconds(2)) == std::future_status::timeout) {
        ADD_FAILURE() << entry << " is still loading after two seconds";
        // A non-blocking open of the writing end succeeds only when a reader is waiting, and lets
        // that reader's open finish. With no reader it fails, and nothing is closed.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    // Waits for the load even after a timeout, so the thread never outlives entry.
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
    // A folder with a picture extension is refused like the special files.
    const std::string folder = (dir_ / "x.scr").string();
    fs::create_directory(folder);
    struct Case {
        std::string entry;
        std::string refused;  // the path the message names
    };
    // Each kind gets the same message. A pipe used as a container is named by its own path, not by
    // the whole entry.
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
    // Wrong-case names find the written files, and the Hobeta one still drops its header: 6929
    // bytes read, body values starting at 50.
    const std::vector<Case> cases = {
        {(dir_ / "Game.scr").string(), 6912, 1},
        {(dir_ / "Pic.$c").string(), 6929, 50},
    };
    for (const Case& c : cases) {
        std::size_t got = 0;
        const Picture p = load(c.entry, got);
        EXPECT_EQ(got, c.expectedRead) << c.entry;
        EXPECT_TRUE(samePixels(p, screenPicture(pattern(6912, c.first), true))) << c.entry;
    }
}

TEST_F(EntryLoad, CaseTwinsEachLoadTheirOwnBytes)
{
    // Names that differ only in case; each exact spelling must load its own bytes, never its
    // twin's.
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
        const Picture own = screenPicture(pattern(6912, c.first), true);
        EXPECT_TRUE(samePixels(load(picked, got), own));

        // Picked in the open dialog: the folder lists the twins once, as
        // Game.scr, and the picked spelling is what gets loaded.
        EntryList list;
        Selection selection;
        FolderNames names;
        // names is filled by the scan and lets entryToLoad turn the listed Game.scr back into the
        // spelling that was picked.
        scanFolder(list, picked, selection, &names);
        ASSERT_EQ(list.entries(), std::vector<std::string>{(dir_ / "Game.scr").string()});
        const std::string entry = entryToLoad(list.get(selection.currentIndex), picked, names);
        EXPECT_EQ(entry, picked);
        EXPECT_TRUE(samePixels(load(entry, got), own));
    }
}

TEST_F(EntryLoad, NameWithoutFolderIsLookedForInTheCurrentFolder)
{
    write("GAME.SCR", pattern(6912, 3));
    const fs::path previous = fs::current_path();
    // Relative names resolve from the current folder. The load's error is caught, not left to
    // propagate, so the previous folder is always restored before TearDown deletes dir_.
    fs::current_path(dir_);
    std::size_t got = 0;
    std::string error;
    Picture s;
    try {
        s = load("Game.scr", got);
    } catch (const PlatformError& e) {
        error = e.what();
    }
    fs::current_path(previous);
    EXPECT_EQ(error, "");
    EXPECT_EQ(got, 6912u);
    EXPECT_TRUE(samePixels(s, screenPicture(pattern(6912, 3), true)));
}

}  // namespace
}  // namespace pxw
