// The folder's on-disk spellings kept from the scan, and loading listed
// entries through them.
#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"
#include "core/sources/FolderNames.h"
#include "core/sources/Scans.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace pxw {
namespace {

namespace fs = std::filesystem;

using Views = std::vector<std::string_view>;

FolderNames namesOf(const std::string& folder, std::initializer_list<std::string_view> names)
{
    FolderNames index(folder);
    for (const std::string_view n : names)
        index.add(n);
    index.sort();
    return index;
}

TEST(FolderNames, SpellingsAreFoundIgnoringCase)
{
    const FolderNames index = namesOf("/d/", {"game.scr", "LOGO.S", "GAME.SCR", "Title.$c", "GAME.SCR2", "a_b.scr",
                                              "A[B.scr", "\xC4" "x.scr", "Game.scr"});
    EXPECT_EQ(index.count(), 9u);
    struct Case {
        std::string_view name;
        Views spellings;
    };
    const Case cases[] = {
        // Case twins come in byte order.
        {"Game.scr", {"GAME.SCR", "Game.scr", "game.scr"}},
        {"gAmE.sCr", {"GAME.SCR", "Game.scr", "game.scr"}},
        {"Logo.s", {"LOGO.S"}},
        {"Title.$C", {"Title.$c"}},
        {"Game.scr2", {"GAME.SCR2"}},
        // "_" and "[" sit between the upper and lower case letters in byte
        // order; the folding keeps them apart from the letters.
        {"A_B.SCR", {"a_b.scr"}},
        {"a[b.SCR", {"A[B.scr"}},
        // Only a..z fold.
        {"\xC4" "X.SCR", {"\xC4" "x.scr"}},
        {"\xE4" "x.scr", {}},
        {"Game.sc", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.spellingsOf(c.name), c.spellings) << c.name;
}

TEST(FolderNames, NamesWithALongSharedStartAreAllFound)
{
    // Names like a big folder's, sharing their first bytes exactly and
    // differing in case and length after them; every lookup must find
    // exactly the names equal ignoring case, whatever order sorting chose.
    std::mt19937 rng(7);
    std::set<std::string> unique;
    while (unique.size() < 3000) {
        std::string name = "SCREEN_OF_A_BIG_FOLDER_";
        name += std::to_string(rng() % 300);
        name += rng() % 2 ? "_x" : "";
        name += ".scr";
        for (std::size_t i = 24; i < name.size(); ++i) {
            if (rng() % 2 && name[i] >= 'a' && name[i] <= 'z')
                name[i] = static_cast<char>(name[i] - 'a' + 'A');
        }
        unique.insert(name);
    }
    const std::vector<std::string> names(unique.begin(), unique.end());
    FolderNames index("/big/");
    for (std::size_t i = names.size(); i-- > 0;)  // not in byte order
        index.add(names[i]);
    index.sort();
    for (const std::string& name : names) {
        Views expected;
        for (const std::string& other : names) {
            if (equalIgnoringCase(other, name))
                expected.push_back(other);  // byte order, as names is
        }
        ASSERT_EQ(index.spellingsOf(name), expected) << name;
    }
}

TEST(FolderNames, IndexesOnlyItsOwnFolder)
{
    struct Case {
        const char* what;
        FolderNames index;
        std::string_view folder;
        bool indexed;
    };
    const Case cases[] = {
        {"same folder", FolderNames("/d/"), "/d/", true},
        {"other folder", FolderNames("/d/"), "/e/", false},
        {"folder spelled otherwise", FolderNames("/d/"), "/D/", false},
        {"current folder", FolderNames(""), "", true},
        {"no folder", FolderNames(), "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index.indexes(c.folder), c.indexed) << c.what;
}

// A temporary folder of small screen files, each starting with its own byte.
class FolderNamesLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("pxw_names_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        folder_ = dir_.string() + "/";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, char first) const { std::ofstream(folder_ + name, std::ios::binary) << first; }

    // The first byte the entry loads, or the error text.
    static std::string load(const std::string& entry, const FolderNames* names)
    {
        Picture p;
        try {
            p = readEntryPicture(entry, names);
        } catch (const PlatformError& e) {
            return e.what();
        }
        // The first pixel byte: the ink bits of the top row's first 8 pixels.
        unsigned byte = 0;
        for (int x = 0; x < 8; ++x)
            byte = byte << 1 | ((p.pixels[static_cast<std::size_t>(x)] & kInkCode) != 0 ? 1 : 0);
        return std::string(1, static_cast<char>(byte));
    }

    fs::path dir_;
    std::string folder_;
};

TEST_F(FolderNamesLoad, ScanKeepsTheScreenNamesAsSpelledOnDisk)
{
    write("GAME.SCR", 'g');
    write("game.scr", 'h');
    write("Logo.S", 'l');
    write("NOTES.TXT", 'n');
    fs::create_directory(dir_ / "SUB");
    EntryList list;
    Selection selection;
    FolderNames names;
    scanFolder(list, folder_ + "GAME.SCR", selection, &names);
    EXPECT_TRUE(names.indexes(folder_));
    EXPECT_EQ(names.count(), 3u);
    EXPECT_EQ(names.spellingsOf("Game.scr"), (Views{"GAME.SCR", "game.scr"}));
    EXPECT_EQ(names.spellingsOf("Logo.s"), Views{"Logo.S"});
    EXPECT_EQ(names.spellingsOf("Notes.txt"), Views{});

    // A folder that cannot be read leaves an index of it with no names.
    scanFolder(list, folder_ + "missing/GAME.SCR", selection, &names);
    EXPECT_TRUE(names.indexes(folder_ + "missing/"));
    EXPECT_EQ(names.count(), 0u);
}

TEST_F(FolderNamesLoad, LoadTakesTheIndexedSpelling)
{
    // Sixteen case twins: reading the folder would find the same one for
    // every case, so only the index can pick each of them in turn.
    // The first letter stays small, so "Game.scr" itself is not on disk.
    constexpr std::size_t kVaried[] = {1, 2, 3, 5};
    std::vector<std::string> spellings;
    for (int bits = 0; bits < 16; ++bits) {
        std::string name = "game.scr";
        for (int i = 0; i < 4; ++i) {
            if (bits & (1 << i))
                name[kVaried[i]] = static_cast<char>(name[kVaried[i]] - 'a' + 'A');
        }
        write(name, static_cast<char>('a' + bits));
        spellings.push_back(name);
    }
    for (std::size_t k = 0; k < spellings.size(); ++k) {
        SCOPED_TRACE(spellings[k]);
        const FolderNames names = namesOf(folder_, {spellings[k]});
        EXPECT_EQ(load(folder_ + "Game.scr", &names), std::string(1, static_cast<char>('a' + k)));
    }
}

TEST_F(FolderNamesLoad, StaleOrForeignIndexNeverLosesAFile)
{
    write("GAME.SCR", 'g');
    write("Exact.scr", 'e');
    write("EXACT.SCR", 'E');
    struct Case {
        const char* what;
        FolderNames names;
        std::string entry;
        std::string loaded;
    };
    const std::vector<Case> cases = {
        {"indexed", namesOf(folder_, {"GAME.SCR"}), folder_ + "Game.scr", "g"},
        {"no index", FolderNames(), folder_ + "Game.scr", "g"},
        {"index of another folder", namesOf("/elsewhere/", {"GAME.SCR"}), folder_ + "Game.scr", "g"},
        {"file renamed since the scan", namesOf(folder_, {"gAME.SCR"}), folder_ + "Game.scr", "g"},
        {"file added since the scan", namesOf(folder_, {}), folder_ + "Game.scr", "g"},
        {"exact name first", namesOf(folder_, {"EXACT.SCR", "Exact.scr"}), folder_ + "Exact.scr", "e"},
        {"file gone", namesOf(folder_, {"GONE.SCR"}), folder_ + "Gone.scr", "File not found"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(load(c.entry, &c.names), c.loaded) << c.what;
}

}  // namespace
}  // namespace pxw
