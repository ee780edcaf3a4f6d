// What opening a disk image reports back to the window: the entry to show,
// or nothing when the list did not grow.
#include "core/sources/Scans.h"
#include "support/DiskImages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace pxw {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder named by process id, so parallel runs of the test binary do not
// share files, and TearDown removes it.
class ContainerScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("pxw_container_scan_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the bytes under name in the test's folder and returns the full path; the stream is a
    // temporary, so the file is closed before the path is used.
    std::string write(const std::string& name, const test::Bytes& bytes)
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    fs::path dir_;
};

TEST_F(ContainerScanTest, ADiskThatAddsNothingReportsNoEntryAndKeepsTheSelection)
{
    const std::string disk = write("disk.trd", test::trdImage({{"SCREEN", test::patternScreen(1)}}));
    const std::string empty = write("empty.trd", test::trdImage({}));
    EntryList list;
    Selection sel;
    // The first scan lists the one stored file and reports its entry: the disk path, the 8-byte
    // name, offset 4096 and size 6912.
    ASSERT_EQ(scanContainer(list, disk, sel), std::optional(disk + "/SCREEN   > 4096,6912"));
    // Cleared so the cases can show a scan that adds nothing leaves it alone.
    sel.measureExtent = false;
    struct Case {
        const char* what;
        std::string path;
    };
    // A disk already in the list (a duplicate) and a disk with no files both leave the count at 1.
    for (const Case& c : {Case{"listed already", disk}, Case{"no screens", empty}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scanContainer(list, c.path, sel), std::nullopt);
        EXPECT_EQ(scanSource(list, c.path, sel), std::nullopt);
        EXPECT_EQ(list.count(), 1);
        EXPECT_EQ(sel.currentIndex, 0);
        EXPECT_FALSE(sel.measureExtent);
    }
}

}  // namespace
}  // namespace pxw
