// Where the settings file lives: beside the executable when the user may
// keep it there and it is no installed copy, else in the user's
// configuration folder.
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsLocation.h"

#include "core/platform/PlatformError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pxw {
namespace {

namespace fs = std::filesystem;

// A copy outside every installed program folder: the portable rule holds.
const std::vector<std::string> kNoInstalledFolders;

mode_t modeOf(const fs::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : ~mode_t{0};
}

class SettingsLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("pxw_location_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        // Folders a case made unwritable must be writable again to go.
        for (const auto& e : fs::recursive_directory_iterator(dir_, fs::directory_options::skip_permission_denied))
            if (e.is_directory())
                ::chmod(e.path().c_str(), 0700);
        ::chmod(dir_.c_str(), 0700);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

// The environment decides when the executable's folder cannot take the file
// (here: it does not exist, which binds root too).
TEST_F(SettingsLocationTest, ConfigurationFolderFollowsTheEnvironment)
{
    struct Case {
        const char* name;
        const char* xdgConfigHome;
        const char* home;
        std::string expected;
    };
    const std::string missing = (dir_ / "no-such-folder").string();
    const Case cases[] = {
        {"XDG_CONFIG_HOME set", "/xdg/conf", "/home/me", "/xdg/conf/pixwell/pxw.ini"},
        {"XDG_CONFIG_HOME unset", nullptr, "/home/me", "/home/me/.config/pixwell/pxw.ini"},
        {"XDG_CONFIG_HOME empty", "", "/home/me", "/home/me/.config/pixwell/pxw.ini"},
        {"XDG_CONFIG_HOME relative", "conf", "/home/me", "/home/me/.config/pixwell/pxw.ini"},
        {"home with a trailing slash", nullptr, "/home/me/", "/home/me//.config/pixwell/pxw.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settingsFilePath(missing, kNoInstalledFolders, c.xdgConfigHome, c.home), c.expected);
    }
}

TEST_F(SettingsLocationTest, WritableExecutableFolderKeepsTheFile)
{
    EXPECT_EQ(settingsFilePath(dir_.string(), kNoInstalledFolders, "/xdg", "/home/me"), (dir_ / "pxw.ini").string());
}

// An installed copy never keeps the file beside itself, though its folder
// and a pxw.ini there are writable (as they are for root in /usr/bin): the
// file would belong to no package and outlive the program's removal. The
// installed folder here is one the test may write, so the cases hold for
// every user, root too.
TEST_F(SettingsLocationTest, InstalledCopyKeepsTheFileInTheConfigurationFolder)
{
    const fs::path bin = dir_ / "prefix" / "bin";
    const fs::path portable = dir_ / "portable";
    fs::create_directories(bin);
    fs::create_directories(portable);
    fs::create_directory_symlink(bin, dir_ / "linked-bin");
    const std::vector<std::string> installed{"/no/such/prefix/bin", bin.string()};
    const std::string config = "/xdg/pixwell/pxw.ini";
    struct Case {
        const char* name;
        std::string folder;
        bool withFile;  // a writable pxw.ini lies in the folder
        std::string expected;
    };
    const Case cases[] = {
        {"installed folder", bin.string(), false, config},
        {"installed folder holding a writable pxw.ini", bin.string(), true, config},
        {"installed folder reached through a symbolic link", (dir_ / "linked-bin").string(), false, config},
        {"installed folder spelled with . and ..", (dir_ / "portable" / ".." / "prefix" / "." / "bin").string(), false,
         config},
        {"installed folder with a trailing slash", bin.string() + "/", false, config},
        {"folder of its own", portable.string(), false, (portable / "pxw.ini").string()},
        {"folder of its own holding a writable pxw.ini", portable.string(), true, (portable / "pxw.ini").string()},
        {"the prefix, not its bin folder", (dir_ / "prefix").string(), false, (dir_ / "prefix" / "pxw.ini").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(fs::path(c.folder) / "pxw.ini");
        if (c.withFile)
            std::ofstream(fs::path(c.folder) / "pxw.ini") << "old";
        EXPECT_EQ(settingsFilePath(c.folder, installed, "/xdg", "/home/me"), c.expected);
        EXPECT_EQ(isInstalledProgramFolder(c.folder, installed), c.expected == config);
    }
}

// The folders a packaged or `make install`ed copy lands in, the build's own
// prefix among them.
TEST(SettingsLocation, InstalledProgramFoldersAreTheSystemsAndThePrefixs)
{
    const std::vector<std::string> folders = installedProgramFolders();
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin", PIXWELL_INSTALL_BINDIR}) {
        EXPECT_NE(std::find(folders.begin(), folders.end(), folder), folders.end()) << folder;
    }
    EXPECT_TRUE(isInstalledProgramFolder("/usr/bin", folders));
    EXPECT_FALSE(isInstalledProgramFolder(fs::temp_directory_path().string(), folders));
    EXPECT_FALSE(isInstalledProgramFolder("/no/such/folder", folders));
}

TEST_F(SettingsLocationTest, FolderIsCreatedForItsUserAlone)
{
    const fs::path path = dir_ / "home" / ".config" / "pixwell" / "pxw.ini";
    fs::create_directories(dir_ / "home");
    ::chmod((dir_ / "home").c_str(), 0751);
    createSettingsFolder(path.string());
    EXPECT_TRUE(fs::is_directory(path.parent_path()));
    EXPECT_EQ(modeOf(dir_ / "home" / ".config"), 0700u);
    EXPECT_EQ(modeOf(path.parent_path()), 0700u);
    EXPECT_EQ(modeOf(dir_ / "home"), 0751u) << "an existing folder is left as it was";
    // Again: nothing to do.
    createSettingsFolder(path.string());
    writeSettingsFile(path.string(), SettingsState{});
    EXPECT_EQ(fs::file_size(path), settingsText(SettingsState{}).size());
}

TEST_F(SettingsLocationTest, FolderThatCannotBeMadeIsReported)
{
    std::ofstream(dir_ / "file") << "x";
    try {
        createSettingsFolder((dir_ / "file" / "pixwell" / "pxw.ini").string());
        ADD_FAILURE() << "made";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "I/O error 20");
    }
}

// The cases that depend on permission bits, which do not bind root: ctest
// runs them again as nobody.
using SettingsLocationUnprivileged = SettingsLocationTest;

TEST_F(SettingsLocationUnprivileged, ExecutableFolderIsUsedWhenTheUserMayKeepTheFileThere)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any folder; ctest runs this case as nobody";
    struct Case {
        const char* name;
        mode_t folderMode;
        int fileMode;  // -1: no pxw.ini there
        bool beside;
    };
    const Case cases[] = {
        {"writable folder", 0755, -1, true},
        {"writable folder, read-only file", 0755, 0444, true},
        {"read-only folder", 0555, -1, false},
        {"read-only folder, writable file", 0555, 0644, true},
        {"read-only folder, read-only file", 0555, 0444, false},
        {"folder without search permission", 0655, -1, false},
    };
    const fs::path exe = dir_ / "bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(exe);
        ::chmod(exe.c_str(), 0755);
        fs::remove(exe / "pxw.ini");
        if (c.fileMode >= 0) {
            std::ofstream(exe / "pxw.ini") << "old";
            ASSERT_EQ(::chmod((exe / "pxw.ini").c_str(), static_cast<mode_t>(c.fileMode)), 0);
        }
        ASSERT_EQ(::chmod(exe.c_str(), c.folderMode), 0);
        const std::string expected =
            c.beside ? (exe / "pxw.ini").string() : std::string("/home/me/.config/pixwell/pxw.ini");
        EXPECT_EQ(settingsFilePath(exe.string(), kNoInstalledFolders, nullptr, "/home/me"), expected);
        ::chmod(exe.c_str(), 0755);
    }
}

TEST_F(SettingsLocationUnprivileged, WritableFileInReadOnlyFolderIsWrittenInPlace)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any folder; ctest runs this case as nobody";
    const fs::path exe = dir_ / "bin";
    fs::create_directories(exe);
    const fs::path path = exe / "pxw.ini";
    std::ofstream(path) << "old";
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(::chmod(exe.c_str(), 0555), 0);
    ASSERT_EQ(settingsFilePath(exe.string(), kNoInstalledFolders, nullptr, "/home/me"), path.string());
    SettingsState state;
    state.interval = 1234;
    writeSettingsFile(path.string(), state);
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, settingsText(state));
    EXPECT_EQ(modeOf(path), 0640u);
    std::size_t names = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(exe))
        ++names;
    EXPECT_EQ(names, 1u) << "no temporary file is left";
}

TEST_F(SettingsLocationUnprivileged, FolderInAPlaceTheUserMayNotWriteIsReported)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any folder; ctest runs this case as nobody";
    fs::create_directories(dir_ / "home");
    ASSERT_EQ(::chmod((dir_ / "home").c_str(), 0555), 0);
    try {
        createSettingsFolder((dir_ / "home" / ".config" / "pixwell" / "pxw.ini").string());
        ADD_FAILURE() << "made";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "File access denied");
    }
}

}  // namespace
}  // namespace pxw
