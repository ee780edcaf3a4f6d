// The screen files of a folder tree as pixwell-convert takes them: regular
// files with screen names, subfolders only when asked, links to folders
// never gone into, and the errors of a folder that cannot be read.
#include "core/platform/PlatformError.h"
#include "core/sources/ScreenFiles.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace pxw {
namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

class ScreenFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name carries the process id so separate test processes do not share it, and
        // removing it first clears anything a crashed earlier run left behind.
        dir_ = fs::temp_directory_path() / ("pxw_screen_files_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        folder_ = dir_.string() + "/";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void files(std::initializer_list<const char*> names) const
    {
        for (const char* n : names) {
            // Parent folders are made first so that nested names such as "sub/deep/c.$C!" can be
            // written.
            fs::create_directories((dir_ / n).parent_path());
            std::ofstream(dir_ / n).put('x');
        }
    }

    // The names are kept in the given order, so each expected list is written in byte order, 'A'
    // before 'b'.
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

TEST_F(ScreenFilesTest, RegularScreenFilesAndWithRecursiveThoseOfSubfolders)
{
    // "x.scr" is a folder, so only its "inner.scr" is listed, and only when recursive. "notes.txt"
    // and "skip.bak" are never listed.
    files({"b.scr", "A.S", "notes.txt", "t.$c", "x.scr/inner.scr", "sub/deep/c.$C!", "sub/deep/skip.bak"});
    // A FIFO with a screen name is not a regular file and appears in neither list.
    ASSERT_TRUE(test::makeFifo(folder_ + "pipe.scr"));
    fs::create_symlink(dir_ / "b.scr", dir_ / "link.scr");
    fs::create_symlink(dir_ / "missing.scr", dir_ / "dangling.scr");
    // Neither link to a folder is entered, so "sub/deep/c.$C!" appears once and the loop through
    // "sub/loop" never recurses.
    fs::create_symlink(dir_ / "sub", dir_ / "linked");
    fs::create_symlink(dir_, dir_ / "sub" / "loop");
    const Texts flat = inFolder({"A.S", "b.scr", "link.scr", "t.$c"});
    const Texts deep = inFolder({"A.S", "b.scr", "link.scr", "sub/deep/c.$C!", "t.$c", "x.scr/inner.scr"});
    EXPECT_EQ(screenFilesIn(dir_.string(), false), flat);
    EXPECT_EQ(screenFilesIn(folder_, false), flat);
    EXPECT_EQ(screenFilesIn(dir_.string(), true), deep);
}

TEST_F(ScreenFilesTest, AFolderThatCannotBeReadIsNamedByItsError)
{
    files({"file.scr"});
    const struct {
        std::string folder;
        const char* message;
    } cases[] = {
        {folder_ + "missing", "File not found"},
        {folder_ + "file.scr", "Cannot read folder: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        try {
            screenFilesIn(c.folder, true);
            // This is reached only when no PlatformError was thrown.
            ADD_FAILURE() << "the folder was read";
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace pxw
