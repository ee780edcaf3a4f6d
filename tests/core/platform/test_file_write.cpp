// Writing whole files through a temporary file renamed into place.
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

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

std::string contentOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("pxw_write_" + std::to_string(::getpid()));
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
        EXPECT_EQ(names(), std::vector<std::string>{"pxw.ini"});
    }
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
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
    const std::vector<std::uint8_t> big(4 * kLimit, 'x');
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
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

    EXPECT_EQ(message, "I/O error 27");
    EXPECT_EQ(contentOf(path), old);
    EXPECT_EQ(names(), before);
}

} // namespace
} // namespace pxw
