// Writing whole files through a temporary file renamed into place, and new
// files only where nothing has their name.
#include "core/platform/FileWrite.h"
#include "core/platform/PlatformError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pxw {
namespace {

namespace fs = std::filesystem;

// Tests writeFileAtomically, writeNewFile and FileReplacement on a fresh folder per test, named
// after the process id and deleted on teardown. After each write the tests check the content, the
// permission bits, owner and group, and the folder listing from names(), which shows any temporary
// file left behind. Faults are forced by deleting the temporary file, putting a folder in the way,
// lowering RLIMIT_FSIZE, or making the target before commit. Cases that need permissions to bite
// skip under root. Umask changes the process-wide mask, so these tests assume one thread.
std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

std::string contentOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the set-ID and sticky bits along with the rwx bits. A failed stat returns all ones, which
// matches no expected mode.
mode_t modeOf(const fs::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : ~mode_t{0};
}

// Sets the process's umask for a scope; the tests run on one thread.
class Umask {
public:
    // umask returns the previous mask. It is kept here and put back by the destructor, even when
    // an ASSERT leaves the scope early.
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t saved_;
};

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("pxw_write_" + std::to_string(::getpid()));
        // Clears anything left by an earlier run that had the same process id, so the listing
        // checks start from an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The names in the folder, sorted, to spot a temporary file left behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
};

TEST_F(FileWriteTest, CreatesAndReplacesTheFile)
{
    const std::string path = (dir_ / "pxw.ini").string();
    // Longer, shorter and empty contents: each must replace the file whole,
    // with no tail of the previous one.
    const std::string_view contents[] = {"first version\r\n", std::string_view("a\0b", 3), "", "last"};
    for (const std::string_view content : contents) {
        SCOPED_TRACE(std::string(content));
        writeFileAtomically(path, bytesOf(content));
        EXPECT_EQ(contentOf(path), content);
        // Only the target may be listed after each write; any other name is a leftover temporary
        // file.
        EXPECT_EQ(names(), std::vector<std::string>{"pxw.ini"});
    }
}

TEST_F(FileWriteTest, ExistingFileKeepsItsPermissionBits)
{
    // Includes set-uid 04755 and set-gid 02750, so the special bits must be carried over as well
    // as the rwx bits.
    const mode_t modes[] = {0600, 0640, 0644, 0664, 0755, 0700, 0604, 04755, 02750};
    for (const mode_t mode : modes) {
        SCOPED_TRACE(::testing::Message() << std::oct << mode);
        const fs::path path = dir_ / "pic.bmp";
        std::ofstream(path, std::ios::binary) << "old";
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        writeFileAtomically(path.string(), bytesOf("new"));
        EXPECT_EQ(contentOf(path), "new");
        EXPECT_EQ(modeOf(path), mode);
        fs::remove(path);
    }
}

TEST_F(FileWriteTest, NewFileGetsTheModeTheUmaskLeaves)
{
    struct Case {
        mode_t umask;
        mode_t mode;
    };
    // The expected mode is 0666 with the umask bits cleared. For example, umask 027 gives 0640,
    // and 0277 gives 0400.
    const Case cases[] = {{022, 0644}, {002, 0664}, {077, 0600}, {027, 0640}, {0, 0666}, {0277, 0400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "umask " << std::oct << c.umask);
        const fs::path path = dir_ / "new.jpg";
        {
            const Umask scoped(c.umask);
            writeFileAtomically(path.string(), bytesOf("fresh"));
        }
        EXPECT_EQ(contentOf(path), "fresh");
        EXPECT_EQ(modeOf(path), c.mode);
        fs::remove(path);
    }
}

TEST_F(FileWriteTest, ExistingOwnerAndGroupAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNoGroup = 65534;
    struct Case {
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    // The set-ID bits stay too, since the owner and group they refer to do.
    const Case cases[] = {{kNobody, kNoGroup, 0640}, {0, kNoGroup, 02750}, {kNobody, 0, 04755}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.owner << ":" << c.group << " " << std::oct << c.mode);
        const fs::path path = dir_ / "pxw.ini";
        std::ofstream(path, std::ios::binary) << "old";
        // chown comes before chmod because chown can clear set-ID bits. Setting the mode last
        // makes the case start from exactly c.mode.
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        writeFileAtomically(path.string(), bytesOf("new"));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(contentOf(path), "new");
        fs::remove(path);
    }
}

TEST_F(FileWriteTest, LongestFileNameCanBeWritten)
{
    // The temporary file's name must not grow with the target's.
    const fs::path path = dir_ / (std::string(250, 'n') + ".scr");
    // 250 characters plus ".scr" gives 254 bytes, close to the usual 255-byte limit on a name. A
    // temporary name built by extending the target's name would not fit.
    ASSERT_EQ(path.filename().string().size(), 254u);
    for (const std::string_view content : {"first", "second"}) {
        writeFileAtomically(path.string(), bytesOf(content));
        EXPECT_EQ(contentOf(path), content);
        EXPECT_EQ(names(), std::vector<std::string>{path.filename().string()});
    }
}

TEST_F(FileWriteTest, FaultBetweenWriteAndRenameKeepsTheOldFile)
{
    struct Case {
        const char* name;
        // Runs between write and commit on the same FileReplacement, to simulate something going
        // wrong at that point.
        void (*fault)(const FileReplacement&);
        const char* message;  // nullptr: the replacement is dropped uncommitted
    };
    const Case cases[] = {
        {"dropped before commit", [](const FileReplacement&) {}, nullptr},
        {"temporary file removed", [](const FileReplacement& r) { fs::remove(r.temporaryPath()); }, "I/O error 2"},
    };
    const fs::path path = dir_ / "pxw.ini";
    std::ofstream(path, std::ios::binary) << "old";
    const std::vector<std::string> before = names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        try {
            FileReplacement replacement(path.string());
            // The temporary file sits in the target's own folder, the same folder the listing
            // checks look at.
            EXPECT_EQ(fs::path(replacement.temporaryPath()).parent_path(), dir_);
            replacement.write(bytesOf("new"));
            c.fault(replacement);
            // The dropped case never commits, so destroying the object alone must remove the
            // temporary file and leave the target untouched.
            if (c.message != nullptr)
                replacement.commit();
        } catch (const PlatformError& e) {
            message = e.what();
        }
        // For the dropped case no exception is expected, so the message must stay empty.
        EXPECT_EQ(message, c.message != nullptr ? c.message : "");
        EXPECT_EQ(contentOf(path), "old");
        EXPECT_EQ(names(), before);
    }
}

TEST_F(FileWriteTest, FailureLeavesThePathAndNoTemporaryFile)
{
    fs::create_directory(dir_ / "folder");
    std::ofstream(dir_ / "folder" / "inside.txt") << "kept";
    struct Case {
        const char* name;
        fs::path path;
        const char* message;
    };
    // The first case fails before anything is created. The second fails only at the rename, after
    // the temporary file was written, so it must be cleaned up.
    const Case cases[] = {
        // The temporary file cannot be created at all.
        {"missing folder", dir_ / "missing" / "pxw.ini", "I/O error 2"},
        // Created and written, but the rename over a folder fails.
        {"folder in the way", dir_ / "folder", "I/O error 21"},
    };
    const std::vector<std::string> before = names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            writeFileAtomically(c.path.string(), bytesOf("new"));
            ADD_FAILURE() << "the write succeeded";
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(names(), before);
    }
    // The failed rename must not disturb the folder that was in the way, or the file inside it.
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_EQ(contentOf(dir_ / "folder" / "inside.txt"), "kept");
}

TEST_F(FileWriteTest, WriteStoppedMidwayKeepsTheOldFile)
{
    const fs::path path = dir_ / "pxw.ini";
    const std::string old = "old settings\r\n";
    std::ofstream(path, std::ios::binary) << old;
    const std::vector<std::string> before = names();

    // A file size limit makes the kernel refuse the write part of the way
    // through; with SIGXFSZ ignored it fails with EFBIG instead of killing us.
    constexpr rlim_t kLimit = 4096;
    // 16384 bytes is four times the limit, so the write must stop partway through.
    const std::vector<std::uint8_t> big(4 * kLimit, 'x');
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The old handler is kept so it can be put back once the write is done.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = kLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string message;
    try {
        writeFileAtomically(path.string(), big);
    } catch (const PlatformError& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // EFBIG has the number 27 on Linux, which this message carries.
    EXPECT_EQ(message, "I/O error 27");
    EXPECT_EQ(contentOf(path), old);
    EXPECT_EQ(names(), before);
}

// A new file stopped midway never shows under its name.
TEST_F(FileWriteTest, NewFileStoppedMidwayLeavesNothing)
{
    constexpr rlim_t kLimit = 4096;
    const std::vector<std::uint8_t> big(4 * kLimit, 'x');
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = kLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string message;
    try {
        // The target does not exist, so the partly written data may only ever appear under a
        // temporary name, which must be gone afterwards.
        writeNewFile((dir_ / "big.png").string(), big);
    } catch (const PlatformError& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, "I/O error 27");
    EXPECT_TRUE(names().empty());
}

TEST_F(FileWriteTest, NewFileIsWrittenOnlyWhereNothingIsThere)
{
    std::ofstream(dir_ / "taken.png", std::ios::binary) << "old";
    // The link points at a name that does not exist, so following it would create nowhere.png.
    fs::create_symlink(dir_ / "nowhere.png", dir_ / "dangling.png");
    fs::create_directory(dir_ / "folder.png");
    const struct {
        const char* name;
        bool written;
    } cases[] = {{"new.png", true}, {"taken.png", false}, {"dangling.png", false}, {"folder.png", false}};
    for (const auto& c : cases)
        EXPECT_EQ(writeNewFile((dir_ / c.name).string(), bytesOf("new")), c.written) << c.name;
    EXPECT_EQ(contentOf(dir_ / "new.png"), "new");
    EXPECT_EQ(contentOf(dir_ / "taken.png"), "old");
    EXPECT_TRUE(fs::is_empty(dir_ / "folder.png"));
    // The dangling link was refused rather than followed, so no file appeared at its target.
    EXPECT_FALSE(fs::exists(dir_ / "nowhere.png"));  // the link was not written through
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.png"));
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling.png", "folder.png", "new.png", "taken.png"}));
}

// Another writer makes the file between the look and the naming: its file
// stays, and the finished temporary file goes.
TEST_F(FileWriteTest, NewFileMadeMeanwhileIsKept)
{
    const fs::path path = dir_ / "out.png";
    {
        // Existing::Keep makes commit leave any entry already at the path in place.
        FileReplacement file(path.string(), FileReplacement::Existing::Keep);
        file.write(bytesOf("ours"));
        // Another writer makes the target after the temporary file is written and before commit.
        std::ofstream(path, std::ios::binary) << "theirs";
        // commit reports false, and the object going out of scope must still remove its finished
        // temporary file.
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(contentOf(path), "theirs");
    EXPECT_EQ(names(), std::vector<std::string>{"out.png"});
}

// Cases where the permission bits must stop the writer. Root may write any
// file, so these run as another user: ctest runs them again as nobody.
using FileWriteUnprivileged = FileWriteTest;

TEST_F(FileWriteUnprivileged, FileTheUserMayNotWriteIsLeftAsItWas)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file; ctest runs this case as nobody";
    // No mode here lets the owner write. 0044 also stops the owner from reading.
    const mode_t modes[] = {0444, 0400, 0555, 0044};
    const fs::path path = dir_ / "pxw.ini";
    for (const mode_t mode : modes) {
        SCOPED_TRACE(::testing::Message() << std::oct << mode);
        std::ofstream(path, std::ios::binary) << "old";
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        const std::vector<std::string> before = names();
        std::string message;
        try {
            writeFileAtomically(path.string(), bytesOf("new"));
        } catch (const PlatformError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, "File access denied");
        // Read permission is restored so that contentOf can read the file, even for 0044.
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(contentOf(path), "old");
        EXPECT_EQ(names(), before);
        fs::remove(path);
    }
}

TEST_F(FileWriteUnprivileged, LinksAreCheckedAtTheFileTheyLeadTo)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file; ctest runs this case as nobody";
    struct Case {
        const char* name;
        mode_t linkFolderMode;
        mode_t fileMode;
        const char* message;  // "" when the write goes through
    };
    // The first case must succeed even though the link's folder is read-only, because the
    // temporary file goes beside the target. The second must fail because the target itself is
    // read-only.
    const Case cases[] = {
        // The temporary file goes beside the file, not beside the link.
        {"link in a folder the user may not write", 0555, 0644, ""},
        {"link to a file the user may not write", 0755, 0444, "File access denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path links = dir_ / "links";
        const fs::path file = dir_ / "open" / "real.ini";
        fs::create_directories(links);
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "old";
        // A relative link is resolved from the folder that holds it, links, so it reaches
        // open/real.ini.
        fs::create_symlink("../open/real.ini", links / "pxw.ini");
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        // The folder is made read-only only after the link exists inside it.
        ASSERT_EQ(::chmod(links.c_str(), c.linkFolderMode), 0);
        std::string message;
        try {
            writeFileAtomically((links / "pxw.ini").string(), bytesOf("new"));
        } catch (const PlatformError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message);
        // An empty expected message means the write went through, so the file must hold "new";
        // otherwise it keeps "old".
        EXPECT_EQ(contentOf(file), *c.message ? "old" : "new");
        EXPECT_TRUE(fs::is_symlink(links / "pxw.ini"));
        // Nothing is left beside the file.
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
        // Write access to links is restored so remove_all can delete the link inside it.
        ASSERT_EQ(::chmod(links.c_str(), 0755), 0);
        fs::remove_all(links);
        fs::remove_all(file.parent_path());
    }
}

} // namespace
} // namespace pxw
