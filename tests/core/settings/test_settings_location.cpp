// Where the settings file lives: beside the executable when the user may
// keep it there, else in the user's configuration folder.
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsLocation.h"

#include "core/platform/PlatformError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace pxw {
namespace {

namespace fs = std::filesystem;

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
        EXPECT_EQ(settingsFilePath(missing, c.xdgConfigHome, c.home), c.expected);
    }
}

TEST_F(SettingsLocationTest, WritableExecutableFolderKeepsTheFile)
{
    EXPECT_EQ(settingsFilePath(dir_.string(), "/xdg", "/home/me"), (dir_ / "pxw.ini").string());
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
        EXPECT_EQ(settingsFilePath(exe.string(), nullptr, "/home/me"), expected);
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
    ASSERT_EQ(settingsFilePath(exe.string(), nullptr, "/home/me"), path.string());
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
