// Writing files in the folders users have: links of both kinds, leftovers of
// killed saves, the longest names, and saves cut off before they commit.
#include "core/platform/FileWrite.h"
#include "core/platform/PlatformError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pxw {
namespace {

namespace fs = std::filesystem;

// Runs a table of saves in the situations users' folders produce: chains of symbolic links, hard
// links, leftover temporary files from earlier saves, 255-byte names, and saves cut off before
// commit. Each case gets its own numbered folder under root_. run calls the case's setUp, performs
// one save of "new" as Whole, Dropped or KilledMidway, and then checks the error text, the content
// of files, the text of links, which hard-linked names are still one file, and the full recursive
// listing against fnmatch patterns. Leftovers are made by leaveTemporary with a chosen writer id
// and age, or by a child process that exits before commit.
constexpr std::time_t kHour = 60 * 60;
// Two days, so these leftovers are well past the one-day age after which the cases expect them
// removed whoever wrote them.
constexpr std::time_t kDays = 2 * 24 * kHour;
// Sixteen characters, matching the sixteen ? in the temporary-name pattern, so made-up leftovers
// are named like real ones.
constexpr const char* kRandom = "0123456789abcdef";
// Any leftover temporary file, whoever wrote it.
constexpr const char* kAnyTemporary = ".pxw-[1-9]*-????????????????.tmp";

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

std::string contentOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& p, std::string_view content)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// Moves the modification time of p back by seconds.
void age(const fs::path& p, std::time_t seconds)
{
    // Both the access time and the modification time are moved back by the same number of seconds.
    const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    // AT_SYMLINK_NOFOLLOW ages a symbolic link itself instead of the file it points to, which
    // matters for the link that is named like a temporary file.
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
}

// The id of a process that has ended: a child that exits at once, reaped.
pid_t deadProcessId()
{
    // The child exits at once and is reaped below, so the returned id belongs to no running
    // process at that moment.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A temporary file as a writer with process id writer leaves it, written
// seconds ago.
void leaveTemporary(const fs::path& dir, const std::string& writer, std::time_t seconds)
{
    // Writer "1234" gives ".pxw-1234-0123456789abcdef.tmp". An empty writer gives
    // ".pxw-0123456789abcdef.tmp", with no second dash.
    const fs::path p = dir / (".pxw-" + writer + (writer.empty() ? "" : "-") + kRandom + ".tmp");
    put(p, "half a save");
    age(p, seconds);
}

// A save of "new" to target that stops between writing the temporary file
// and renaming it, as when the program is killed there: a child process
// writes and ends without unwinding, so nothing cleans up after it.
void saveKilledBeforeCommit(const std::string& target)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // _exit skips the destructor of replacement, so the written temporary file stays behind,
        // as after a kill.
        FileReplacement replacement(target);
        replacement.write(bytesOf("new"));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have exited normally with status 0, otherwise the write in the child did not
    // complete.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

enum class Save {
    Whole,          // writeFileAtomically
    Dropped,        // a FileReplacement written to and destroyed without commit
    KilledMidway,   // see saveKilledBeforeCommit
};

struct Case {
    const char* name;
    std::function<void(const fs::path& dir)> setUp;
    // Resolved against the case's folder inside run.
    std::string target;  // relative to the case's folder
    Save save;
    // Compared exactly with what PlatformError::what returns.
    const char* error;   // "" when the save succeeds
    std::vector<std::pair<std::string, std::string>> files;  // path, content afterwards
    // Symbolic links and their text afterwards; an absolute text is given
    // from the case's folder on ("/real.ini" for <folder>/real.ini).
    std::vector<std::pair<std::string, std::string>> links;
    // Each name must be the same file as the first one listed, with a link count equal to the
    // number of names.
    std::vector<std::string> oneFile;  // names that must still be one file (hard links)
    // Patterns let leftovers whose random part is unknown be matched, such as those from a killed
    // save.
    std::vector<std::string> names;    // every path below the folder afterwards, as fnmatch patterns, sorted
};

class FileWriteFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("pxw_write_faults_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Every path below dir, relative to it, sorted.
    static std::vector<std::string> namesBelow(const fs::path& dir)
    {
        std::vector<std::string> out;
        // The recursive iterator does not enter folders reached through links, so each link is
        // listed once and not descended into.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            out.push_back(e.path().lexically_relative(dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    static void run(const Case& c, const fs::path& dir)
    {
        fs::create_directories(dir);
        c.setUp(dir);
        const std::string target = (dir / c.target).string();
        std::string error;
        try {
            switch (c.save) {
            case Save::Whole: writeFileAtomically(target, bytesOf("new")); break;
            case Save::Dropped: {
                FileReplacement replacement(target);
                replacement.write(bytesOf("new"));
                break;
            }
            case Save::KilledMidway: saveKilledBeforeCommit(target); break;
            }
        } catch (const PlatformError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        for (const auto& [file, content] : c.files) {
            // symlink_status looks at the name itself, so a link left where a regular file is
            // expected fails this check.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / file))) << file;
            EXPECT_EQ(contentOf(dir / file), content) << file;
        }
        for (const auto& [link, text] : c.links) {
            ASSERT_TRUE(fs::is_symlink(dir / link)) << link;
            // "/real.ini" in the folder root_/0 becomes root_/0/real.ini. A relative text is
            // compared exactly as stored in the link.
            const std::string expected = text.starts_with('/') ? dir.string() + text : text;
            EXPECT_EQ(fs::read_symlink(dir / link).string(), expected) << link;
        }
        for (const std::string& name : c.oneFile) {
            EXPECT_TRUE(fs::equivalent(dir / c.oneFile.front(), dir / name)) << name;
            // For real.bmp and alias.bmp both names must share one inode with a link count of 2. A
            // rename over one of them would split them.
            EXPECT_EQ(fs::hard_link_count(dir / name), c.oneFile.size()) << name;
        }
        const std::vector<std::string> names = namesBelow(dir);
        // The sizes must agree first, because std::equal only walks the actual names. Each name is
        // then matched to the pattern at the same place in sorted order.
        const bool match = names.size() == c.names.size() &&
                           std::equal(names.begin(), names.end(), c.names.begin(), [](const auto& n, const auto& p) {
                               // With FNM_PERIOD a leading dot must be matched by a literal dot,
                               // so "*" alone cannot match a leftover's hidden name.
                               return ::fnmatch(p.c_str(), n.c_str(), FNM_PERIOD) == 0;
                           });
        EXPECT_TRUE(match) << ::testing::PrintToString(names);
    }

    fs::path root_;
};

TEST_F(FileWriteFaults, LinksLeftoversLongNamesAndCutOffSaves)
{
    // Leftovers marked with this id belong to a process that has ended. The self id stands for a
    // writer that is still running.
    const std::string dead = std::to_string(deadProcessId());
    const std::string self = std::to_string(::getpid());
    // 251 characters plus ".scr" makes a 255-byte name.
    const std::string name255 = std::string(251, 'n') + ".scr";
    // Builds a setUp that writes "old" to the given name in the case's folder.
    const auto old = [](const char* file) { return [file](const fs::path& d) { put(d / file, "old"); }; };

    // Each entry gives name, setUp, target, save, error, files, links, oneFile and names, in that
    // order.
    const std::vector<Case> cases = {
        // Symbolic links: the file at the end of the chain gets the bytes,
        // and every link stays as it was.
        {"absolute link",
         [](const fs::path& d) {
             put(d / "real.ini", "old");
             fs::create_symlink(d / "real.ini", d / "pxw.ini");
         },
         "pxw.ini", Save::Whole, "", {{"real.ini", "new"}}, {{"pxw.ini", "/real.ini"}}, {}, {"pxw.ini", "real.ini"}},
        {"relative link into a subfolder",
         [](const fs::path& d) {
             put(d / "data/real.ini", "old");
             fs::create_symlink("data/real.ini", d / "pxw.ini");
         },
         "pxw.ini", Save::Whole, "", {{"data/real.ini", "new"}}, {{"pxw.ini", "data/real.ini"}}, {},
         {"data", "data/real.ini", "pxw.ini"}},
        {"relative link read from the link's own folder",
         [](const fs::path& d) {
             put(d / "data/real.ini", "old");
             fs::create_directories(d / "links");
             fs::create_symlink("../data/real.ini", d / "links/pxw.ini");
         },
         "links/pxw.ini", Save::Whole, "", {{"data/real.ini", "new"}}, {{"links/pxw.ini", "../data/real.ini"}}, {},
         {"data", "data/real.ini", "links", "links/pxw.ini"}},
        {"chain of relative and absolute links",
         [](const fs::path& d) {
             put(d / "c/real.ini", "old");
             fs::create_directories(d / "b");
             fs::create_symlink(d / "c/real.ini", d / "b/two");
             fs::create_symlink("b/two", d / "one");
             fs::create_symlink("one", d / "pxw.ini");
         },
         "pxw.ini", Save::Whole, "", {{"c/real.ini", "new"}}, {{"pxw.ini", "one"}, {"one", "b/two"}, {"b/two", "/c/real.ini"}}, {},
         {"b", "b/two", "c", "c/real.ini", "one", "pxw.ini"}},
        {"dangling link creates the file it names",
         [](const fs::path& d) {
             fs::create_directories(d / "data");
             // The link names a file that does not exist yet. The save creates it inside the
             // existing data folder and leaves the link in place.
             fs::create_symlink("data/made.ini", d / "pxw.ini");
         },
         "pxw.ini", Save::Whole, "", {{"data/made.ini", "new"}}, {{"pxw.ini", "data/made.ini"}}, {},
         {"data", "data/made.ini", "pxw.ini"}},
        {"dangling link into a missing folder",
         [](const fs::path& d) { fs::create_symlink("gone/made.ini", d / "pxw.ini"); },
         "pxw.ini", Save::Whole, "I/O error 2", {}, {{"pxw.ini", "gone/made.ini"}}, {}, {"pxw.ini"}},
        {"links in a loop",
         [](const fs::path& d) {
             // a and b point at each other, so following them never ends in a file, and the save
             // must fail with the links untouched.
             fs::create_symlink("b", d / "a");
             fs::create_symlink("a", d / "b");
         },
         "a", Save::Whole, "I/O error 40", {}, {{"a", "b"}, {"b", "a"}}, {}, {"a", "b"}},
        {"link to itself", [](const fs::path& d) { fs::create_symlink("pxw.ini", d / "pxw.ini"); },
         "pxw.ini", Save::Whole, "I/O error 40", {}, {{"pxw.ini", "pxw.ini"}}, {}, {"pxw.ini"}},
        // Hard links: every name sees the new bytes, still one file.
        {"hard link",
         [](const fs::path& d) {
             // The old content is longer than "new", so the shared file must lose its tail and not
             // only be overwritten at the start.
             put(d / "real.bmp", "old and longer");
             fs::create_hard_link(d / "real.bmp", d / "alias.bmp");
         },
         "alias.bmp", Save::Whole, "", {{"real.bmp", "new"}, {"alias.bmp", "new"}}, {},
         {"real.bmp", "alias.bmp"}, {"alias.bmp", "real.bmp"}},
        {"hard link that grows",
         [](const fs::path& d) {
             // A one-byte file grows to three, and alias.bmp sees the growth too.
             put(d / "real.bmp", "o");
             fs::create_hard_link(d / "real.bmp", d / "alias.bmp");
         },
         "real.bmp", Save::Whole, "", {{"real.bmp", "new"}, {"alias.bmp", "new"}}, {},
         {"real.bmp", "alias.bmp"}, {"alias.bmp", "real.bmp"}},
        {"symbolic link to a hard-linked file",
         [](const fs::path& d) {
             put(d / "real.ini", "old");
             fs::create_hard_link(d / "real.ini", d / "copy.ini");
             fs::create_symlink("real.ini", d / "pxw.ini");
         },
         "pxw.ini", Save::Whole, "", {{"real.ini", "new"}, {"copy.ini", "new"}}, {{"pxw.ini", "real.ini"}},
         {"real.ini", "copy.ini"}, {"copy.ini", "pxw.ini", "real.ini"}},
        {"hard link dropped before commit",
         [](const fs::path& d) {
             put(d / "real.bmp", "old");
             fs::create_hard_link(d / "real.bmp", d / "alias.bmp");
         },
         "alias.bmp", Save::Dropped, "", {{"real.bmp", "old"}, {"alias.bmp", "old"}}, {},
         {"real.bmp", "alias.bmp"}, {"alias.bmp", "real.bmp"}},
        // The temporary name does not grow with the target's.
        {"new 255-byte name", [](const fs::path&) {}, name255, Save::Whole, "", {{name255, "new"}}, {}, {}, {name255}},
        {"replaced 255-byte name", [&](const fs::path& d) { put(d / name255, "old"); }, name255, Save::Whole, "",
         {{name255, "new"}}, {}, {}, {name255}},
        // Leftovers of earlier saves.
        {"dead writer's leftover is removed",
         [&](const fs::path& d) {
             put(d / "pxw.ini", "old");
             // The writer is dead and the leftover is an hour old, so the save removes it.
             leaveTemporary(d, dead, kHour);
         },
         "pxw.ini", Save::Whole, "", {{"pxw.ini", "new"}}, {}, {}, {"pxw.ini"}},
        {"dead writer's leftover of a minute ago is kept for now",
         [&](const fs::path& d) {
             put(d / "pxw.ini", "old");
             // Only a minute old, so it stays even though its writer has ended.
             leaveTemporary(d, dead, 60);
         },
         "pxw.ini", Save::Whole, "", {{"pxw.ini", "new"}}, {}, {}, {".pxw-" + dead + "-*.tmp", "pxw.ini"}},
        {"live writers' leftovers are kept",
         [&](const fs::path& d) {
             put(d / "pxw.ini", "old");
             leaveTemporary(d, "1", kHour);   // init is always there
             leaveTemporary(d, self, kHour);  // another thread of this program
         },
         "pxw.ini", Save::Whole, "", {{"pxw.ini", "new"}}, {}, {},
         {".pxw-1-*.tmp", ".pxw-" + self + "-*.tmp", "pxw.ini"}},
        {"leftovers older than a day are removed whoever wrote them",
         [&](const fs::path& d) {
             put(d / "pxw.ini", "old");
             leaveTemporary(d, "1", kDays);
             // The empty writer gives the name without a process id, which is also removed at two
             // days old.
             leaveTemporary(d, "", kDays);  // the name without a process id
         },
         "pxw.ini", Save::Whole, "", {{"pxw.ini", "new"}}, {}, {}, {"pxw.ini"}},
        {"leftover without a process id is kept for a day",
         [&](const fs::path& d) {
             put(d / "pxw.ini", "old");
             leaveTemporary(d, "", kHour);
         },
         "pxw.ini", Save::Whole, "", {{"pxw.ini", "new"}}, {}, {}, {".pxw-????????????????.tmp", "pxw.ini"}},
        {"names that are not ours are kept",
         [&](const fs::path& d) {
             put(d / "pxw.ini", "old");
             // Each name differs from the temporary pattern in one way: a different form,
             // uppercase hex, a short random part, a leading zero in the id, an empty id with a
             // dash, or a trailing tilde. All are kept despite their age.
             for (const std::string& name : {std::string("pxw.ini.Ab12Cd"), ".pxw-" + dead + "-0123456789ABCDEF.tmp",
                                            ".pxw-" + dead + "-0123.tmp", ".pxw-0" + dead + "-0123456789abcdef.tmp",
                                            std::string(".pxw--0123456789abcdef.tmp"), ".pxw-" + dead + "-0123456789abcdef.tmp~"}) {
                 put(d / name, "theirs");
                 age(d / name, kDays);
             }
             // Named like ours but no regular file.
             fs::create_directory(d / (".pxw-" + dead + "-fedcba9876543210.tmp"));
             age(d / (".pxw-" + dead + "-fedcba9876543210.tmp"), kDays);
             // A link named like a leftover is kept. Removing it would not touch pxw.ini, and the
             // save must leave it in place.
             fs::create_symlink("pxw.ini", d / (".pxw-" + dead + "-0000000000000000.tmp"));
             age(d / (".pxw-" + dead + "-0000000000000000.tmp"), kDays);
         },
         "pxw.ini", Save::Whole, "", {{"pxw.ini", "new"}}, {}, {},
         {".pxw--0123456789abcdef.tmp", ".pxw-0" + dead + "-0123456789abcdef.tmp", ".pxw-" + dead + "-0000000000000000.tmp",
          ".pxw-" + dead + "-0123.tmp", ".pxw-" + dead + "-0123456789ABCDEF.tmp",
          ".pxw-" + dead + "-0123456789abcdef.tmp~", ".pxw-" + dead + "-fedcba9876543210.tmp", "pxw.ini",
          "pxw.ini.Ab12Cd"}},
        {"leftovers go beside the link's target, where they were written",
         [&](const fs::path& d) {
             put(d / "data/real.ini", "old");
             fs::create_symlink("data/real.ini", d / "pxw.ini");
             // The leftover sits beside the link's target, in data, and is removed there. The save
             // looks in the target's folder, not the link's.
             leaveTemporary(d / "data", dead, kHour);
         },
         "pxw.ini", Save::Whole, "", {{"data/real.ini", "new"}}, {}, {}, {"data", "data/real.ini", "pxw.ini"}},
        // Saves cut off between writing and committing leave the old file.
        {"dropped before commit", old("pxw.ini"), "pxw.ini", Save::Dropped, "", {{"pxw.ini", "old"}}, {}, {},
         {"pxw.ini"}},
        {"killed before commit", old("pxw.ini"), "pxw.ini", Save::KilledMidway, "", {{"pxw.ini", "old"}}, {}, {},
         {kAnyTemporary, "pxw.ini"}},
        {"the next save after the kill removes the leftover",
         [](const fs::path& d) {
             put(d / "pxw.ini", "old");
             // The killed child leaves a temporary file with its own id. That child has ended by
             // the time the later save runs.
             saveKilledBeforeCommit((d / "pxw.ini").string());
             for (const auto& e : fs::directory_iterator(d)) {
                 if (e.path().filename() != "pxw.ini")
                     age(e.path(), kHour);
             }
         },
         "pxw.ini", Save::Whole, "", {{"pxw.ini", "new"}}, {}, {}, {"pxw.ini"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Each case gets its own numbered folder, so leftovers and links from one case cannot
        // reach another.
        run(cases[i], root_ / std::to_string(i));
    }
}

}  // namespace
}  // namespace pxw
