// How pixwell-convert writes its outputs: a run asked to stop (as its signal
// handler asks) leaves only complete outputs and no temporary file, and a
// new run converts the rest; write failures name the system's reason, and
// one that every output would meet stops the run with one message. The real
// process under SIGINT, SIGTERM and full or read-only file systems is
// tests/e2e/convert_signals.sh.
#include "core/convert/Converter.h"
#include "support/ConvertRun.h"
#include "support/DiskImages.h"
#include "support/PictureFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace pxw {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using RunResult = test::ConvertRun;

// Whether the file at path is a whole PNG of a 256 x 192 screen: libpng
// reads every row of it.
bool isCompleteScreenPng(const std::string& path)
{
    const test::DecodedPicture png = test::decodePng(test::fileBytes(path));
    return png.width == 256 && png.height == 192 && !png.bgr.empty();
}

// The lines of text that contain needle.
std::size_t linesWith(const std::string& text, const std::string& needle)
{
    std::istringstream in(text);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.find(needle) != std::string::npos ? 1 : 0;
    return n;
}

class ConvertWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("pxw_convert_writes_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "in");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // count screens in in/, s0000.scr and on.
    void writeScreens(int count) const
    {
        for (int k = 0; k < count; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "in/s%04d.scr", k);
            const Bytes screen = test::patternScreen(k);
            std::ofstream(path(name), std::ios::binary)
                .write(reinterpret_cast<const char*>(screen.data()), static_cast<std::streamsize>(screen.size()));
        }
    }

    RunResult run(const std::vector<std::string>& args, const std::atomic<int>* stop = nullptr) const
    {
        return test::runConverter(args, stop);
    }

    // The names in folder: outputs and anything else.
    std::vector<std::string> namesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path(folder)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(ConvertWritesTest, StopAskedBeforeTheRunWritesNothing)
{
    writeScreens(3);
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::atomic<int> stop{signal};
        const RunResult r = run({"-o", path("out"), path("in")}, &stop);
        EXPECT_EQ(r.status, signal == SIGINT ? kExitInterrupted : kExitTerminated) << r.err;
        EXPECT_EQ(r.out, "converted 0, skipped 0, failed 0\n");
        EXPECT_EQ(r.err, std::string("pixwell-convert: stopped by SIG") + (signal == SIGINT ? "INT" : "TERM") +
                             "; 3 not converted (a new run converts them)\n");
        EXPECT_FALSE(fs::exists(path("out")));
    }
}

// The stop comes from another thread once the first output is there, as a
// signal handler sets it while the jobs run.
TEST_F(ConvertWritesTest, StoppedRunLeavesCompleteOutputsAndANewRunConvertsTheRest)
{
    constexpr int kScreens = 600;
    writeScreens(kScreens);
    std::atomic<int> stop{0};
    std::jthread watcher([&](std::stop_token done) {
        while (!done.stop_requested()) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(path("out"), ec)) {
                if (e.path().extension() == ".png") {
                    stop = SIGINT;
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const RunResult stopped = run({"-j", "2", "-o", path("out"), path("in")}, &stop);
    watcher.request_stop();
    watcher.join();
    ASSERT_EQ(stopped.status, kExitInterrupted) << stopped.out << stopped.err;

    const std::vector<std::string> first = namesIn("out");
    ASSERT_FALSE(first.empty());
    ASSERT_LT(first.size(), static_cast<std::size_t>(kScreens)) << "the run ended before the stop";
    for (const std::string& name : first) {
        EXPECT_TRUE(name.ends_with(".png")) << "left behind: " << name;
        EXPECT_TRUE(isCompleteScreenPng(path("out/" + name))) << name;
    }
    EXPECT_EQ(stopped.out, "converted " + std::to_string(first.size()) + ", skipped 0, failed 0\n");
    EXPECT_NE(stopped.err.find("; " + std::to_string(kScreens - first.size()) + " not converted"), std::string::npos)
        << stopped.err;

    const RunResult rest = run({"-j", "2", "-o", path("out"), path("in")});
    EXPECT_EQ(rest.status, kExitConverted) << rest.err;
    EXPECT_EQ(rest.out, "converted " + std::to_string(kScreens - first.size()) + ", skipped " +
                            std::to_string(first.size()) + ", failed 0\n");
    const std::vector<std::string> all = namesIn("out");
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kScreens));
    for (const std::string& name : all)
        EXPECT_TRUE(isCompleteScreenPng(path("out/" + name))) << name;
}

// The temporary files a killed run left are cleared by the next run into
// the folder once they are old enough; other hidden files are not ours.
TEST_F(ConvertWritesTest, KilledRunsTemporariesAreClearedOthersKept)
{
    writeScreens(2);
    fs::create_directories(path("out"));
    const std::string leftover = path("out/.pxw-999999999-0123456789abcdef.tmp");
    const std::string foreign = path("out/.notes.tmp");
    std::ofstream(leftover) << "part of a png";
    std::ofstream(foreign) << "keep";
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(2));
    const RunResult r = run({"--force", "-o", path("out"), path("in")});
    EXPECT_EQ(r.status, kExitConverted) << r.err;
    EXPECT_EQ(namesIn("out"), (std::vector<std::string>{".notes.tmp", "s0000.png", "s0001.png"}));
}

// A write failure that every further output would meet stops the run after
// its one message, which gives the system's reason; the rest is not tried.
TEST_F(ConvertWritesTest, FolderThatIsAFileStopsTheRunWithOneMessage)
{
    writeScreens(20);
    std::ofstream(path("file")) << "x";
    const struct {
        const char* name;
        std::string output;
    } cases[] = {
        {"-o names a regular file", path("file")},
        {"-o lies under a regular file", path("file/sub")},
    };
    for (const auto& c : cases) {
        for (const char* jobs : {"1", "2"}) {
            const RunResult r = run({"-j", jobs, "-o", c.output, path("in")});
            EXPECT_EQ(r.status, kExitFailed) << c.name;
            EXPECT_EQ(r.out, "converted 0, skipped 0, failed 1\n") << c.name << " -j " << jobs;
            EXPECT_EQ(linesWith(r.err, "pixwell-convert: "), 1u) << c.name << " -j " << jobs << "\n" << r.err;
            EXPECT_EQ(linesWith(r.err, ": Cannot create file " + c.output + "/s00"), 1u) << r.err;
            EXPECT_EQ(linesWith(r.err, ": Not a directory"), 1u) << r.err;
        }
    }
    EXPECT_EQ(namesIn(""), (std::vector<std::string>{"file", "in"}));
}

// A thumbnail that cannot be written says why, as a conversion does.
TEST_F(ConvertWritesTest, ThumbnailWriteFailureGivesTheSystemsReason)
{
    writeScreens(1);
    std::ofstream(path("file")) << "x";
    const RunResult r = run({"--thumbnail", "128", path("in/s0000.scr"), path("file/thumb.png")});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_EQ(r.err, "pixwell-convert: " + path("in/s0000.scr") + ": Cannot create file " + path("file/thumb.png") +
                         ": Not a directory\n");
}

// Permission bits do not bind root: ctest runs these again as nobody.
using ConvertWritesUnprivileged = ConvertWritesTest;

TEST_F(ConvertWritesUnprivileged, FolderTheUserMayNotWriteStopsTheRunFilesOnlyFailAlone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any folder; ctest runs this case as nobody";
    writeScreens(20);
    fs::create_directories(path("locked"));
    fs::permissions(path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const RunResult locked = run({"-j", "2", "-o", path("locked"), path("in")});
    fs::permissions(path("locked"), fs::perms::owner_all);
    EXPECT_EQ(locked.status, kExitFailed);
    EXPECT_EQ(locked.out, "converted 0, skipped 0, failed 1\n");
    EXPECT_EQ(linesWith(locked.err, "pixwell-convert: "), 1u) << locked.err;
    EXPECT_EQ(linesWith(locked.err, ": Cannot create file " + path("locked/s00")), 1u) << locked.err;
    EXPECT_EQ(linesWith(locked.err, ": Permission denied"), 1u) << locked.err;
    EXPECT_TRUE(namesIn("locked").empty());

    // Outputs the user may not replace, in a folder they may write: only
    // those fail, each named, and the others are written.
    ASSERT_EQ(run({"-o", path("out"), path("in")}).status, kExitConverted);
    for (const char* name : {"out/s0003.png", "out/s0011.png"})
        fs::permissions(path(name), fs::perms::owner_read);
    const RunResult forced = run({"--force", "-j", "2", "-o", path("out"), path("in")});
    EXPECT_EQ(forced.status, kExitFailed);
    EXPECT_EQ(forced.out, "converted 18, skipped 0, failed 2\n");
    EXPECT_EQ(linesWith(forced.err, ": Permission denied"), 2u) << forced.err;
    EXPECT_EQ(linesWith(forced.err, "Cannot create file " + path("out/s0011.png")), 1u) << forced.err;
}

}  // namespace
}  // namespace pxw
