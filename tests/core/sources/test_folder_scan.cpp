// Listing a folder's screen files into the file list.
#include "core/formats/SclArchive.h"
#include "core/formats/TrdImage.h"
#include "core/sources/Entry.h"
#include "core/sources/FolderNames.h"
#include "core/sources/Scans.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pxw {
namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

// Only the last extension counts, in any case: scr, s, $c or $c!. A leading dot does not stop a
// name from matching, a byte above 127 does not fold to a letter, and "a." and "" have no
// extension.
TEST(FolderScanNames, ScreenFileExtensions)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"GAME.SCR", true},   {"game.scr", true},   {"a.S", true},        {"a.s", true},
        {"t.$C", true},       {"t.$c!", true},      {".hidden.scr", true}, {"x.bak.SCR", true},
        {"a.SC", false},      {"a.$B", false},      {"SCR", false},       {"a.scr.bak", false},
        {"a.SCRR", false},    {"a.$c!!", false},    {"a.", false},        {"", false},
        {"a.\xd3" "CR", false},
    };
    for (const auto& [name, screen] : cases)
        EXPECT_EQ(isScreenFileName(name), screen) << name;
}

TEST(FolderScanNames, ContainerFormatFollowsTheExtensionInAnyCase)
{
    // The format is judged from the file-name part alone, so a folder named d.trd does not make
    // its file a disk image, and "/d/trd" has no extension at all.
    const std::pair<const char*, const ContainerFormat*> cases[] = {
        {"/d/a.trd", &kTrdImageFormat},
        {"/d/A.TRD", &kTrdImageFormat},
        {"/d/a.Scl", &kSclArchiveFormat},
        {"/d/a.scr", nullptr},
        {"/d/a.trd.scr", nullptr},
        {"/d.trd/a", nullptr},
        {"/d/trd", nullptr},
        {"", nullptr},
    };
    for (const auto& [path, format] : cases)
        EXPECT_EQ(containerFormatByExtension(fileNamePart(path)), format) << path;
}

TEST(FolderScanNames, EntryToLoadTakesThePickedSpellingOnlyOfTwins)
{
    FolderNames names("/d/");
    for (const char* n : {"GAME.SCR", "Game.scr", "Solo.scr", "\xC4" "b.scr", "\xC4" "B.scr"})
        names.add(n);
    names.sort();
    struct Case {
        const char* what;
        std::string listed, picked, expected;
    };
    // SOLO.SCR is not an indexed spelling, so the listed name stays. The \xC4 names are twins
    // through b and B only, since that byte is the same in both.
    const Case cases[] = {
        {"twin picked in capitals", "/d/Game.scr", "/d/GAME.SCR", "/d/GAME.SCR"},
        {"twin picked as listed", "/d/Game.scr", "/d/Game.scr", "/d/Game.scr"},
        {"no twin: the listed name", "/d/Solo.scr", "/d/SOLO.SCR", "/d/Solo.scr"},
        {"bytes above 127 do not fold", "/d/\xC4" "b.scr", "/d/\xC4" "B.scr", "/d/\xC4" "B.scr"},
        {"another folder's twins", "/e/Game.scr", "/e/GAME.SCR", "/e/Game.scr"},
        {"a different file", "/d/Game.scr", "/d/notes.txt", "/d/Game.scr"},
        {"disk entry", "/d/disk.trd/SCREEN   > 256,6912", "/d/disk.trd", "/d/disk.trd/SCREEN   > 256,6912"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(entryToLoad(k.listed, k.picked, names), k.expected) << k.what;
}

TEST(FolderScanNames, NormalisedNameAndFolderPart)
{
    // The first byte is capitalised and the rest are set in small letters, ASCII only. A leading
    // '$', '.' or byte above 127 stays as it is, so "$TITLE.$C" becomes "$title.$c".
    const std::vector<std::pair<std::string, std::string>> names = {
        {"SCREEN.SCR", "Screen.scr"}, {"$TITLE.$C", "$title.$c"}, {"game.scr", "Game.scr"},
        {"mIxEd.S", "Mixed.s"},       {".HIDDEN.SCR", ".hidden.scr"}, {"\xc4" "B.SCR", "\xc4" "b.scr"},
        {"", ""},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(normalisedName(name), expected) << name;

    // Keeps everything up to and including the last '/'. It is empty when there is no '/', and
    // "a/" is all folder.
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"/a/b/c.scr", "/a/b/"}, {"c.scr", ""}, {"/c.scr", "/"}, {"a/", "a/"}, {"", ""},
    };
    for (const auto& [path, expected] : paths)
        EXPECT_EQ(folderPart(path), expected) << path;
}

// A temporary folder of empty files and sub-folders.
class FolderScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps fixtures run in separate processes from sharing one folder.
        // TearDown removes the folder after each test.
        dir_ = fs::temp_directory_path() / ("pxw_scan_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        folder_ = dir_.string() + "/";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Each file holds a single byte 'x'.
    void files(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            std::ofstream(dir_ / n).put('x');
    }

    // scanFolder lists full paths, so the expected texts carry the same folder prefix.
    Texts inFolder(std::initializer_list<const char*> names) const
    {
        Texts t;
        for (const char* n : names)
            t.push_back(folder_ + n);
        return t;
    }

    fs::path dir_;
    std::string folder_;
};

// The names are listed normalised and sorted; NOTES.TXT is dropped. The named GAME.SCR becomes
// Game.scr at index 0, which replaces the starting 7.
TEST_F(FolderScanTest, AddsTheScreenFilesAndSelectsTheNamedOne)
{
    files({"GAME.SCR", "title.$c", "NOTES.TXT", "LOGO.S"});
    EntryList list;
    Selection sel;
    sel.currentIndex = 7;
    scanFolder(list, folder_ + "GAME.SCR", sel);
    EXPECT_EQ(list.entries(), inFolder({"Game.scr", "Logo.s", "Title.$c"}));
    EXPECT_EQ(sel.currentIndex, 0);
    EXPECT_TRUE(sel.measureExtent);

    // Rescanning the same folder adds no duplicates and only moves the selection to Title.$c at
    // index 2.
    scanFolder(list, folder_ + "title.$c", sel);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(sel.currentIndex, 2);
}

TEST_F(FolderScanTest, ListsOnlyScreenNamesWhateverTheyName)
{
    // The directory x.scr is listed as X.scr, because only the name is judged here. "c.$c!"
    // appears as C.$c!, and D.s sits at index 2.
    files({"a.SC", "b.$B", "SCR", "c.$c!", "D.S", "e.scr.bak", ".hidden.SCR", "same.scr", "SAME.SCR"});
    fs::create_directory(dir_ / "x.scr");
    EntryList list;
    Selection sel;
    scanFolder(list, folder_ + "D.S", sel);
    // same.scr and SAME.SCR both normalise to Same.scr: listed once.
    EXPECT_EQ(list.entries(), inFolder({".hidden.scr", "C.$c!", "D.s", "Same.scr", "X.scr"}));
    EXPECT_EQ(sel.currentIndex, 2);
}

TEST_F(FolderScanTest, LeavesOutNamedPipesAndSockets)
{
    files({"GAME.SCR"});
    // The fifo and the socket carry screen names yet must be left out, while the symlink below is
    // kept.
    ASSERT_TRUE(test::makeFifo(folder_ + "PIPE.SCR"));
    ASSERT_TRUE(test::makeSocket(folder_ + "SOCKET.SCR"));
    // A link is listed whatever it points to; loading it judges the target.
    fs::create_symlink(dir_ / "GAME.SCR", dir_ / "LINK.SCR");
    EntryList list;
    Selection sel;
    scanFolder(list, folder_ + "GAME.SCR", sel);
    EXPECT_EQ(list.entries(), inFolder({"Game.scr", "Link.scr"}));
}

TEST_F(FolderScanTest, OtherFilesAddTheScreensButKeepTheSelection)
{
    files({"GAME.SCR", "disk.bin"});
    EntryList list;
    list.add("/zzz/old.scr");
    Selection sel;
    sel.currentIndex = 1;
    // disk.bin is no screen file, so its folder's screens are added, but the old entry and the
    // selection of 1 stay.
    scanFolder(list, folder_ + "disk.bin", sel);
    EXPECT_EQ(list.entries(), (Texts{folder_ + "Game.scr", "/zzz/old.scr"}));
    EXPECT_EQ(sel.currentIndex, 1);
}

TEST_F(FolderScanTest, AnUnreadableFolderLeavesThePathAlone)
{
    EntryList list;
    list.add("/x/a.scr");
    list.add("/x/b.scr");
    Selection sel;
    sel.currentIndex = 1;
    const std::string path = folder_ + "missing/GAME.SCR";
    // The folder cannot be read, so the whole list is replaced by the path alone and index 0 is
    // selected.
    scanFolder(list, path, sel);
    EXPECT_EQ(list.entries(), Texts{path});
    EXPECT_EQ(sel.currentIndex, 0);
}

TEST_F(FolderScanTest, APathWithoutFolderListsTheCurrentFolder)
{
    files({"GAME.SCR", "LOGO.S", "NOTES.TXT"});
    // Restores the working folder however the test ends.
    struct Cwd {
        fs::path saved = fs::current_path();
        ~Cwd() { fs::current_path(saved); }
    } cwd;
    fs::current_path(dir_);

    EntryList list;
    Selection sel;
    // The folder part is empty, so the current folder is read and its entries carry no prefix.
    // Logo.s lands at index 1.
    scanFolder(list, "LOGO.S", sel);
    EXPECT_EQ(list.entries(), (Texts{"Game.scr", "Logo.s"}));
    EXPECT_EQ(sel.currentIndex, 1);
}

}  // namespace
}  // namespace pxw
