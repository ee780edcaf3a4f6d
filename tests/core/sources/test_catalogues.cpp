// The entries listed from TR-DOS catalogues and SCL headers, and adding them
// to the file list.
#include "core/formats/StandardScreen.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Catalogues.h"
#include "core/sources/Scans.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace pxw {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<std::string>;

// Writes name (space padded to 8 bytes) at at.
void putName(Bytes& image, std::size_t at, std::string_view name)
{
    // Bytes past the end of the name become spaces, and a name longer than 8 bytes is cut at 8, so
    // every record name is exactly 8 bytes.
    for (std::size_t i = 0; i < 8; ++i)
        image[at + i] = static_cast<std::uint8_t>(i < name.size() ? name[i] : ' ');
}

// A TR-DOS image start of size bytes with an empty catalogue.
Bytes trdImage(std::size_t size = kTrdCatalogueBytes) { return Bytes(size, 0); }

// Fills one catalogue record: byte 8 is the type, 13 the length in sectors, 14 the first sector
// and 15 the track. The expected offsets below are (track * 16 + sector) * 256 and the lengths
// sectors * 256; sector 0, track 1 gives 4096, and 27 sectors give 6912.
void putTrdRecord(Bytes& image, std::size_t index, std::string_view name, std::uint8_t sectors, std::uint8_t sector = 0,
                  std::uint8_t track = 1)
{
    // Records lie back to back from the image start, so record index starts at index *
    // kTrdRecordBytes.
    const std::size_t at = index * kTrdRecordBytes;
    putName(image, at, name);
    image[at + 8] = 'C';
    image[at + 13] = sectors;
    image[at + 14] = sector;
    image[at + 15] = track;
}

// An SCL header of size bytes announcing files records.
Bytes sclHeader(std::uint8_t files, std::size_t size = kSclHeaderBytes)
{
    // The signature takes bytes 0 to 7, the file count byte 8, and the records follow from byte 9.
    Bytes b(size, 0);
    const std::string_view sig = "SINCLAIR";
    std::copy(sig.begin(), sig.end(), b.begin());
    b[8] = files;
    return b;
}

void putSclRecord(Bytes& header, std::size_t k, std::string_view name, std::uint8_t sectors)
{
    // A file's data offset in the expected texts is 9 + 14 * files plus 256 for every sector of
    // the files before it; with two files, BASIC starts at 9 + 28 = 37 and SCREEN at 37 + 3 * 256
    // = 805.
    const std::size_t at = 9 + k * kSclRecordBytes;
    putName(header, at, name);
    header[at + 8] = 'C';
    header[at + 13] = sectors;
}

// Record names F0000000, F0000001, ... so every record of a big catalogue differs.
std::string numberedName(std::size_t k)
{
    // Zero-pads k to seven digits after the F, which covers every k these tests use (below 200).
    std::string n = std::to_string(k);
    return "F" + std::string(7 - n.size(), '0') + n;
}

// One listing case: what labels a failure, bytes is the span handed to the parser, and expected
// holds the texts in the form container/name > offset,length.
struct CatalogueCase {
    const char* what;
    Bytes bytes;
    Texts expected;
};

// Builds a 4096-byte image whose first 128 records all take one sector, with an optional 129th
// record and one more beyond it that must never be listed.
CatalogueCase fullTrdCatalogue(bool infoSectorListed)
{
    CatalogueCase c{infoSectorListed ? "a non-zero record at 2048 is a 129th record"
                                     : "a full catalogue ends at a zero byte 2048",
                    trdImage(4096), {}};
    for (std::size_t k = 0; k < 128; ++k) {
        // Sector k % 16 on track k / 16 puts record k at (k / 16 * 16 + k % 16) * 256 = k * 256.
        putTrdRecord(c.bytes, k, numberedName(k), 1, static_cast<std::uint8_t>(k % 16), static_cast<std::uint8_t>(k / 16));
        c.expected.push_back("d.trd/" + numberedName(k) + " > " + std::to_string(k * 256) + ",256");
    }
    if (infoSectorListed) {
        // Sector 3 of track 0 is offset 768, and 2 sectors give 512 bytes.
        putTrdRecord(c.bytes, 128, "INFO", 2, 3, 0);
        c.expected.push_back("d.trd/INFO     > 768,512");
    }
    // A record past the first 2064 bytes is never read, however it looks.
    putTrdRecord(c.bytes, 129, "BEYOND", 1);
    return c;
}

TEST(TrdCatalogue, ListsTheScreenSizedRecords)
{
    // Starts each case from an empty catalogue so that it only sets the records it needs.
    const auto image = [](auto fill) {
        Bytes b = trdImage();
        fill(b);
        return b;
    };
    const std::vector<CatalogueCase> cases = {
        {"empty disk", trdImage(), {}},
        {"27 sectors listed, 28 skipped, 0 listed",
         image([](Bytes& b) {
             // 27 sectors are exactly a screen and 28 are more, so BIG is left out; EMPTY with no
             // sectors is still listed, at (2 * 16 + 5) * 256 = 9472.
             putTrdRecord(b, 0, "SCREEN", 27, 0, 1);
             putTrdRecord(b, 1, "BIG", 28, 11, 2);
             putTrdRecord(b, 2, "EMPTY", 0, 5, 2);
         }),
         {"d.trd/SCREEN   > 4096,6912", "d.trd/EMPTY    > 9472,0"}},
        {"a deleted file is Unknown and the walk goes on",
         image([](Bytes& b) {
             // A first byte of 1 or 31 does not end the walk as zero does: the record is listed as
             // Unknown, and NEXT after it is still read.
             putTrdRecord(b, 0, "\x01" "ELETED", 3, 1, 1);
             putTrdRecord(b, 1, "\x1f" "ELETED", 3, 2, 1);
             putTrdRecord(b, 2, "NEXT", 1, 4, 1);
         }),
         {"d.trd/Unknown > 4352,768", "d.trd/Unknown > 4608,768", "d.trd/NEXT     > 5120,256"}},
        {"names keep leading and trailing spaces and any byte from 32",
         image([](Bytes& b) {
             // Track 255, sector 15 is the largest offset a record can name: (255 * 16 + 15) * 256
             // = 1048320.
             putTrdRecord(b, 0, " SPACE", 1, 15, 255);
             putTrdRecord(b, 1, "\xff" "1234567", 1, 0, 0);
         }),
         {"d.trd/ SPACE   > 1048320,256", "d.trd/\xff" "1234567 > 0,256"}},
        {"a zero first byte ends the catalogue",
         image([](Bytes& b) {
             // Record 1 is left zero, so C in record 2 is never reached.
             putTrdRecord(b, 0, "A", 1);
             putTrdRecord(b, 2, "C", 1);
         }),
         {"d.trd/A        > 4096,256"}},
        {"nothing after a zero first record", image([](Bytes& b) { putTrdRecord(b, 1, "B", 1); }), {}},
        {"identical records are all listed",
         image([](Bytes& b) {
             putTrdRecord(b, 0, "TWIN", 2, 1, 1);
             putTrdRecord(b, 1, "TWIN", 2, 1, 1);
         }),
         {"d.trd/TWIN     > 4352,512", "d.trd/TWIN     > 4352,512"}},
        {"a short span ends at its last whole record",
         [] {
             Bytes b = trdImage();
             for (std::size_t k = 0; k < 3; ++k)
                 putTrdRecord(b, k, numberedName(k), 1, 0, 0);
             // 47 bytes end partway into the third record, so only the first two are whole and
             // listed.
             b.resize(47);
             return b;
         }(),
         {"d.trd/F0000000 > 0,256", "d.trd/F0000001 > 0,256"}},
        {"an empty span", Bytes{}, {}},
        fullTrdCatalogue(false),
        fullTrdCatalogue(true),
    };
    // kScreenBytes is the largest file length a listed record may have.
    for (const CatalogueCase& c : cases)
        EXPECT_EQ(trdCatalogueEntries("d.trd", c.bytes, kScreenBytes), c.expected) << c.what;
}

TEST(SclCatalogue, ListsTheScreenSizedFilesAtTheirDataOffsets)
{
    // Records are written into a full header, then the span is cut to size.
    const auto header = [](std::uint8_t files, auto fill, std::size_t size = kSclHeaderBytes) {
        Bytes b = sclHeader(files);
        fill(b);
        b.resize(size);
        return b;
    };
    // 200 files are announced, but only the records that fit wholly in the header are written and
    // read; each expected offset still counts the headers of all 200 records.
    CatalogueCase many{"only the first 145 of 200 records are read, offsets count all 200", sclHeader(200), {}};
    for (std::size_t k = 0; k < 200 && 9 + (k + 1) * kSclRecordBytes <= kSclHeaderBytes; ++k)
        putSclRecord(many.bytes, k, numberedName(k), 1);
    // The span is made longer than the header, so records placed past it are present in the bytes
    // yet must not be listed.
    many.bytes.resize(4096);
    for (std::size_t k = 0; k < 145; ++k)
        many.expected.push_back("a.scl/" + numberedName(k) + " > " + std::to_string(9 + 14 * 200 + 256 * k) + ",256");
    // Records past 2048 bytes are not read even when the span holds them.
    for (std::size_t k = 145; k < 200; ++k)
        putSclRecord(many.bytes, k, numberedName(k), 1);

    const std::vector<CatalogueCase> cases = {
        {"no files", sclHeader(0), {}},
        {"shorter than the count byte", Bytes{'S', 'I', 'N', 'C', 'L', 'A', 'I', 'R'}, {}},
        {"two files",
         header(2,
                [](Bytes& b) {
                    putSclRecord(b, 0, "BASIC", 3);
                    putSclRecord(b, 1, "SCREEN", 27);
                }),
         {"a.scl/BASIC    > 37,768", "a.scl/SCREEN   > 805,6912"}},
        {"a 28-sector file is skipped but its data counted",
         header(3,
                [](Bytes& b) {
                    // BIG's 28 sectors (7168 bytes) still move the offsets on: 9 + 42 + 7168 =
                    // 7219, where both ZERO and PIC start, since ZERO has no data.
                    putSclRecord(b, 0, "BIG", 28);
                    putSclRecord(b, 1, "ZERO", 0);
                    putSclRecord(b, 2, "PIC", 27);
                }),
         {"a.scl/ZERO     > 7219,0", "a.scl/PIC      > 7219,6912"}},
        {"a name below 32 is Unknown, 0 included",
         header(3,
                [](Bytes& b) {
                    // The explicit length keeps the leading zero byte in the name; unlike a TR-DOS
                    // catalogue, it does not end the list here but shows as Unknown.
                    putSclRecord(b, 0, std::string_view("\0ULL", 4), 1);
                    putSclRecord(b, 1, "\x1f" "X", 1);
                    putSclRecord(b, 2, " X", 1);
                }),
         {"a.scl/Unknown > 51,256", "a.scl/Unknown > 307,256", "a.scl/ X       > 563,256"}},
        {"a short span ends at its last whole record",
         header(
             3,
             [](Bytes& b) {
                 for (std::size_t k = 0; k < 3; ++k)
                     putSclRecord(b, k, numberedName(k), 2);
             },
             9 + 14 * 3 - 1),
         {"a.scl/F0000000 > 51,512", "a.scl/F0000001 > 563,512"}},
        many,
    };
    for (const CatalogueCase& c : cases)
        EXPECT_EQ(sclCatalogueEntries("a.scl", c.bytes, kScreenBytes), c.expected) << c.what;
}

// Images written to a temporary folder and scanned into a list.
class CatalogueScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps parallel test runs apart.
        dir_ = fs::temp_directory_path() / ("pxw_catalogues_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = (dir_ / name).string();
        // Writes the bytes exactly as given and returns the full path, which the expected entry
        // texts start with.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static Bytes twoScreenDisk()
    {
        Bytes b = trdImage();
        // SCREEN is at (1 * 16 + 0) * 256 = 4096 and TITLE at (2 * 16 + 11) * 256 = 11008, both
        // exactly screen-sized.
        putTrdRecord(b, 0, "SCREEN", 27, 0, 1);
        putTrdRecord(b, 1, "TITLE", 27, 11, 2);
        return b;
    }

    fs::path dir_;
};

TEST_F(CatalogueScanTest, ReturnsAndSelectsTheEntryAtTheOldCount)
{
    const std::string disk = write("disk.trd", twoScreenDisk());
    EntryList list;
    // The /zzz path sorts after the disk's entries, so the new entries go in before it.
    list.add("/zzz/last.scr");
    Selection sel;
    // The new entries sort before the listed one, so index 1 (the old count)
    // is the second new entry.
    EXPECT_EQ(scanContainer(list, disk, sel), disk + "/TITLE    > 11008,6912");
    EXPECT_EQ(list.entries(), (Texts{disk + "/SCREEN   > 4096,6912", disk + "/TITLE    > 11008,6912", "/zzz/last.scr"}));
    EXPECT_EQ(sel.currentIndex, 1);
    EXPECT_TRUE(sel.measureExtent);
}

TEST_F(CatalogueScanTest, ScanningAgainOrAnEmptyDiskAddsNothingAndKeepsTheSelection)
{
    const std::string disk = write("disk.trd", twoScreenDisk());
    const std::string empty = write("empty.trd", trdImage());
    EntryList list;
    Selection sel;
    ASSERT_EQ(scanContainer(list, disk, sel), disk + "/SCREEN   > 4096,6912");
    // The selection is set to values that scanning would not pick, so leaving it alone can be told
    // apart from setting it again.
    sel.currentIndex = 1;
    sel.measureExtent = false;
    for (const std::string& path : {disk, empty}) {
        EXPECT_EQ(scanContainer(list, path, sel), std::nullopt) << path;
        EXPECT_EQ(list.count(), 2) << path;
        EXPECT_EQ(sel.currentIndex, 1) << path;
        EXPECT_FALSE(sel.measureExtent) << path;
    }
}

TEST_F(CatalogueScanTest, IdenticalRecordsListOnceAndEachImageHasItsOwnEntries)
{
    Bytes twins = trdImage();
    putTrdRecord(twins, 0, "TWIN", 27, 0, 1);
    putTrdRecord(twins, 1, "TWIN", 27, 0, 1);
    const std::string first = write("one.trd", twins);
    const std::string second = write("two.trd", twins);
    EntryList list;
    Selection sel;
    scanContainer(list, first, sel);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(scanContainer(list, second, sel), second + "/TWIN     > 4096,6912");
    EXPECT_EQ(list.entries(), (Texts{first + "/TWIN     > 4096,6912", second + "/TWIN     > 4096,6912"}));
    EXPECT_EQ(sel.currentIndex, 1);
}

TEST_F(CatalogueScanTest, SclArchiveAddsItsFiles)
{
    Bytes header = sclHeader(2);
    putSclRecord(header, 0, "BASIC", 3);
    putSclRecord(header, 1, "SCREEN", 27);
    const std::string archive = write("a.scl", header);
    EntryList list;
    Selection sel;
    // The empty list's old count, 0, replaces whatever index was selected before.
    sel.currentIndex = 7;
    EXPECT_EQ(scanContainer(list, archive, sel), archive + "/BASIC    > 37,768");
    EXPECT_EQ(list.entries(), (Texts{archive + "/BASIC    > 37,768", archive + "/SCREEN   > 805,6912"}));
    EXPECT_EQ(sel.currentIndex, 0);
}

TEST_F(CatalogueScanTest, UnreadableImagesFailWithoutTouchingTheList)
{
    Bytes shortDisk = twoScreenDisk();
    // One byte short of the whole catalogue or header is enough for the read to fail.
    shortDisk.resize(kTrdCatalogueBytes - 1);
    Bytes shortArchive = sclHeader(1, kSclHeaderBytes - 1);
    putSclRecord(shortArchive, 0, "SCREEN", 27);
    struct Case {
        std::string path;
        const char* message;
    };
    const std::vector<Case> cases = {
        {write("short.trd", shortDisk), "Read beyond end of file"},
        {write("short.scl", shortArchive), "Read beyond end of file"},
        {(dir_ / "missing.trd").string(), "File not found"},
        {(dir_ / "missing.scl").string(), "File not found"},
    };
    for (const Case& c : cases) {
        // A fresh list holding one entry for each case, so an error must leave exactly that entry
        // and no extent measuring.
        EntryList list;
        list.add("/x/a.scr");
        Selection sel;
        try {
            scanContainer(list, c.path, sel);
            ADD_FAILURE() << c.path << " was scanned";
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.path;
        }
        EXPECT_EQ(list.entries(), Texts{"/x/a.scr"}) << c.path;
        EXPECT_FALSE(sel.measureExtent) << c.path;
    }
}

}  // namespace
}  // namespace pxw
