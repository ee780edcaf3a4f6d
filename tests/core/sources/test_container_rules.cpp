// Two rules of reading containers that no other test would miss: how deep
// containers inside containers are followed, and that a held archive is not
// served once the file on disk has changed.
#include "core/formats/StandardScreen.h"
#include "core/platform/FileRead.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/sources/Scans.h"
#include "support/SpectrumFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pxw {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class ContainerRules : public ::testing::Test {
protected:
    ContainerRules()
    {
        root_ = fs::temp_directory_path() / ("pxw-rules-" + std::to_string(::getpid()));
        fs::create_directories(root_);
    }
    ~ContainerRules() override { fs::remove_all(root_); }

    std::string path(const std::string& name) const { return (root_ / name).string(); }

    static Bytes fileBytes(const std::string& path) { return readFilePrefix(path, 1 << 20); }

    // Writes bytes over the file at path in place (the same inode), and
    // moves its modification time on, as a program rewriting it would.
    static void overwrite(const std::string& path, const Bytes& bytes)
    {
        const auto before = fs::last_write_time(path);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        fs::last_write_time(path, before + std::chrono::seconds(5));
    }

    static std::vector<std::string> listed(const std::string& path)
    {
        EntryList list;
        Selection selection;
        scanSource(list, path, selection);
        return list.entries();
    }

    static std::vector<std::uint8_t> pixelsOf(const std::string& entry) { return readEntryPicture(entry).pixels; }
    static std::vector<std::uint8_t> pixelsOf(const Bytes& screen) { return decodeStandardScreen(screen).pixels; }

private:
    fs::path root_;
};

TEST_F(ContainerRules, CompressedScreenInAZipInAZipIsListedAndRead)
{
    // outer.zip > inner.zip > pic.scr.gz > pic.scr: three containers deep.
    const std::string inner = path("inner.zip");
    test::writeZip(inner, {{"pic.scr.gz", test::gzipOf(test::seededScreen(5))}});
    const std::string outer = path("outer.zip");
    test::writeZip(outer, {{"inner.zip", fileBytes(inner)}});

    const std::vector<std::string> entries = listed(outer);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find("pic.scr"), std::string::npos) << entries[0];
    EXPECT_EQ(pixelsOf(entries[0]), pixelsOf(test::seededScreen(5)));
}

TEST_F(ContainerRules, ArchiveRewrittenAfterListingIsReadAgain)
{
    // A member read straight from the archive held open, and a tape inside
    // the archive, whose unpacked bytes are held too.
    const std::string zip = path("pics.zip");
    test::writeZip(zip, {{"a.scr", test::seededScreen(1)}, {"game.tap", test::sampleTap()}});
    const std::vector<std::string> entries = listed(zip);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(pixelsOf(entries[0]), pixelsOf(test::seededScreen(1)));
    EXPECT_EQ(pixelsOf(entries[1]), pixelsOf(test::seededScreen(1)));  // the tape's first screen

    // The same members in the same places with other screens, and one more
    // member, so that the size differs too.
    Bytes otherTap;
    test::appendTapBlock(otherTap, 0x00, test::headerData(0, "loader", 5));
    test::appendTapBlock(otherTap, 0xFF, Bytes{1, 2, 3, 4, 5});
    test::appendTapBlock(otherTap, 0x00, test::headerData(3, "SCREEN", 6912));
    test::appendTapBlock(otherTap, 0xFF, test::seededScreen(7));
    const std::string next = path("next.zip");
    test::writeZip(next, {{"a.scr", test::seededScreen(2)}, {"game.tap", otherTap}, {"z.txt", Bytes(100, 'z')}});
    overwrite(zip, fileBytes(next));

    EXPECT_EQ(pixelsOf(entries[0]), pixelsOf(test::seededScreen(2)));
    EXPECT_EQ(pixelsOf(entries[1]), pixelsOf(test::seededScreen(7)));
}

}  // namespace
}  // namespace pxw
