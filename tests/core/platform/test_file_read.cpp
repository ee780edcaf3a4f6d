// Reading input files and the error texts of failed reads.
#include "core/platform/FileRead.h"
#include "core/platform/PlatformError.h"
#include "support/ExactRead.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pxw {
namespace {

namespace fs = std::filesystem;

// Tests the readers declared in FileRead.h against a ten-byte file, /proc files that report size
// 0, and paths that cannot or must not be read. SetUp gives each test a folder named after the
// process id, holding ten.bin with "0123456789" and a socket made by test::makeSocket, and
// TearDown deletes that folder. readFilePrefix is checked to stop at its cap or at the file's end.
// readFileSlice is checked to clamp to the end and to return nothing past it. Failed reads must
// throw PlatformError carrying the exact texts users see, and a short exact read must report
// reading beyond the end.
class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("pxw_read_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        file_ = (dir_ / "ten.bin").string();
        std::ofstream(file_, std::ios::binary) << "0123456789";
        socket_ = (dir_ / "socket").string();
        // The ASSERT stops SetUp if no socket exists, so the refusal case for a socket below
        // cannot pass without one.
        ASSERT_TRUE(test::makeSocket(socket_));
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string file_;
    std::string socket_;
};

// Turns the read bytes into a string so the expectations can compare them with readable literals.
std::string text(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

TEST_F(FileReadTest, PrefixSliceAndExactReads)
{
    EXPECT_EQ(text(readFilePrefix(file_, 4)), "0123");
    // A cap larger than the file returns the whole file: 6912 is asked for and all 10 bytes come
    // back.
    EXPECT_EQ(text(readFilePrefix(file_, 6912)), "0123456789");
    EXPECT_EQ(text(readFileSlice(file_, 8, 6912)), "89");
    // An offset at or past the end gives an empty result and no error, including 2^31 and
    // UINT64_MAX, where adding the length of 5 would overflow a 64-bit sum.
    EXPECT_EQ(text(readFileSlice(file_, 10, 5)), "");
    EXPECT_EQ(text(readFileSlice(file_, 1u << 31, 5)), "");
    EXPECT_EQ(text(readFileSlice(file_, UINT64_MAX, 5)), "");
    EXPECT_EQ(text(test::readFileExact(file_, 10)), "0123456789");
}

TEST_F(FileReadTest, ReadsPastTheSizeTheFileReports)
{
    // Files in /proc report size 0 and still hold bytes; smaps holds well
    // over 10000 of them (a few hundred per mapping).
    struct Case {
        const char* path;
        std::size_t maxBytes;
        std::size_t atLeast;
    };
    // For status only some bytes are needed. For smaps the floor equals the cap, so exactly 10000
    // bytes must come back even though the file reports size 0.
    const Case cases[] = {{"/proc/self/status", 6912, 5}, {"/proc/self/smaps", 10000, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<std::uint8_t> bytes = readFilePrefix(c.path, c.maxBytes);
        EXPECT_GE(bytes.size(), c.atLeast);
        EXPECT_LE(bytes.size(), c.maxBytes);
    }
    // A file larger than the first read reads to the cap or to its end.
    std::ofstream(file_, std::ios::binary | std::ios::app) << std::string(9000, 'x');
    // After appending 9000 bytes the file holds 9010. A cap of 6912 returns 6912 bytes, and a 1
    // MiB cap returns all 9010.
    EXPECT_EQ(readFilePrefix(file_, 6912).size(), 6912u);
    EXPECT_EQ(readFilePrefix(file_, 1u << 20).size(), 9010u);
}

TEST_F(FileReadTest, FailuresCarryTheUserVisibleTexts)
{
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {(dir_ / "missing.scr").string(), "File not found"},
        {(dir_ / "no-such-dir" / "x.scr").string(), "File not found"},
        {file_ + "/inside-a-file", "File not found"},
        // Special files are refused before any read could wait on them.
        {dir_.string(), "Cannot open file " + dir_.string() + ": not a regular file"},
        {"/dev/null", "Cannot open file /dev/null: not a regular file"},
        {socket_, "Cannot open file " + socket_ + ": not a regular file"},
    };
    for (const Case& k : cases) {
        // The unary plus turns each captureless lambda into a plain function pointer, so both
        // share one type and can form the braced list. Each path is then tried with both readers.
        for (auto read : {+[](const std::string& p) { readFilePrefix(p, 6912); },
                          +[](const std::string& p) { readFileSlice(p, 100, 6912); }}) {
            try {
                read(k.path);
                // Reached only when the read did not throw, which is itself a failure. The loop
                // goes on to the next reader.
                ADD_FAILURE() << k.path << " was read";
            } catch (const PlatformError& e) {
                EXPECT_EQ(e.what(), k.message) << k.path;
            }
        }
    }
}

TEST_F(FileReadTest, ShortFileForAnExactReadIsReadBeyondEnd)
{
    try {
        // Asks for 11 bytes from the 10-byte file, one byte more than it holds.
        test::readFileExact(file_, 11);
        FAIL() << "a short file was accepted";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
}

}  // namespace
}  // namespace pxw
