// Bounds on ZIP archives: the member limit (reported, not silent), member
// data checked against the size the directory declares, and the budget of
// unpacked bytes that pixwell-convert's jobs share.
#include "core/convert/Converter.h"
#include "core/formats/Zip.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Archives.h"
#include "core/sources/Entry.h"
#include "core/sources/ListingWarnings.h"
#include "core/sources/Scans.h"
#include "core/sources/UnpackBudget.h"
#include "support/SpectrumFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

namespace pxw {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class ZipBounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("pxw_zip_bounds_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::string write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }

    Bytes read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A ZIP (written by libzip) of count screen members a0.scr, a1.scr, ...
    Bytes screensZip(int count) const
    {
        std::vector<std::pair<std::string, Bytes>> members;
        for (int i = 0; i < count; ++i)
            members.emplace_back("a" + std::to_string(i) + ".scr", test::seededScreen(static_cast<std::uint8_t>(i)));
        test::writeZip(path("made.zip"), members);
        return read("made.zip");
    }

    fs::path dir_;
};

// Sets the member limit for one test, and puts the real one back.
class MemberLimit {
public:
    explicit MemberLimit(std::size_t limit) : old_(setZipMemberLimit(limit)) {}
    ~MemberLimit() { setZipMemberLimit(old_); }
    MemberLimit(const MemberLimit&) = delete;
    MemberLimit& operator=(const MemberLimit&) = delete;

private:
    std::size_t old_;
};

TEST_F(ZipBounds, MembersPastTheLimitAreReportedNamingTheFileAndTheLimit)
{
    const Bytes zip = screensZip(5);
    const std::string loose = write("big.zip", zip);
    const std::string packed = write("big.zip.gz", test::gzipOf(zip));
    const struct {
        std::string path;
        std::string note;
    } cases[] = {
        {loose, loose + ": only the first 3 of its 5 members are read (the limit for a ZIP archive)"},
        {packed, packed + "/big.zip: only the first 3 of its 5 members are read (the limit for a ZIP archive)"},
    };
    const MemberLimit limit(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ListingWarnings warnings;
        const std::vector<std::string> entries = containerEntries(c.path, recogniseFile(c.path));
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(readEntryPicture(entries[2]).pixels, readEntryPicture(write("a2.scr", test::seededScreen(2))).pixels);
        EXPECT_EQ(warnings.take(), std::vector<std::string>{c.note});

        // pixwell-convert converts what is listed, says why the rest is not
        // and fails.
        std::ostringstream out;
        std::ostringstream err;
        fs::remove_all(path("out"));
        EXPECT_EQ(runConvert({"-o", path("out"), c.path}, out, err, false), kExitFailed);
        EXPECT_EQ(out.str(), "converted 3, skipped 0, failed 1\n");
        EXPECT_EQ(err.str(), "pixwell-convert: " + c.note + "\n");
    }
    // At the limit nothing is reported.
    const MemberLimit whole(5);
    ListingWarnings warnings;
    EXPECT_EQ(containerEntries(loose, recogniseFile(loose)).size(), 5u);
    EXPECT_TRUE(warnings.take().empty());
}

// Members that are tapes or snapshots by name but cannot be read are named
// with their reasons, not lost; "No screens" only when nothing failed.
TEST_F(ZipBounds, UnreadableMembersAreNamedWithTheirReason)
{
    const std::vector<std::pair<std::string, std::string>> reasons = {
        {"locked.tap", "the member is encrypted"},
        {"crc.tap", "damaged ZIP data (its checksum does not match)"},
        {"huge.z80", "larger than the limit of 64 MB"},
        {"cut.tap", "the tape ends inside block"},
    };
    const auto expectReasons = [&](const std::vector<std::string>& lines) {
        ASSERT_EQ(lines.size(), reasons.size());
        for (const auto& [member, reason] : reasons) {
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) {
                                        return l.find(member) != std::string::npos &&
                                               l.find(reason) != std::string::npos;
                                    }),
                      1)
                << member;
        }
    };
    for (const bool withScreen : {true, false}) {
        SCOPED_TRACE(withScreen ? "with a screen" : "only damaged members");
        const std::string zip = path(withScreen ? "mixed.zip" : "damaged.zip");
        test::writeDamagedMembersZip(zip, withScreen);
        {
            ListingWarnings warnings;
            const std::vector<std::string> entries = containerEntries(zip, recogniseFile(zip));
            EXPECT_EQ(entries.size(), withScreen ? 1u : 0u);
            expectReasons(warnings.take());
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runConvert({"-o", path("out"), zip}, out, err, false), kExitFailed);
        EXPECT_EQ(out.str(), withScreen ? "converted 1, skipped 0, failed 4\n" : "converted 0, skipped 0, failed 4\n");
        EXPECT_EQ(err.str().find("No screens"), std::string::npos) << err.str();
        std::vector<std::string> lines;
        std::istringstream text(err.str());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        expectReasons(lines);
    }
}

// The limit users may meet is stated where they read about archives.
TEST(ZipMemberLimit, IsStatedInTheReadmeAndBothManualPages)
{
    EXPECT_EQ(zipMemberLimit(), kZipMemberLimit);
    for (const char* document : {"README.md", "man/pixwell.1", "man/pixwell-convert.1"}) {
        SCOPED_TRACE(document);
        std::ifstream in(std::string(PIXWELL_SOURCE_DIR) + "/" + document);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.find("first " + std::to_string(kZipMemberLimit) + " members"), std::string::npos);
    }
}

// The byte offsets of the uncompressed size in the local header and in the
// central directory entry of a one-member archive.
std::pair<std::size_t, std::size_t> sizeFields(const Bytes& zip)
{
    const std::uint8_t central[] = {'P', 'K', 1, 2};
    const auto at = std::search(zip.begin(), zip.end(), std::begin(central), std::end(central));
    if (at == zip.end())
        throw std::runtime_error("no central directory");
    return {22, static_cast<std::size_t>(at - zip.begin()) + 24};
}

void putSize(Bytes& zip, std::size_t at, std::uint32_t size)
{
    for (int i = 0; i < 4; ++i)
        zip[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
}

// A member whose data unpacks to another size than its directory entry
// declares is damaged: neither cut to the declared size nor let grow.
TEST_F(ZipBounds, MemberOfAnotherSizeThanDeclaredIsRefusedAsDamaged)
{
    const Bytes zip = screensZip(1);
    const auto [local, central] = sizeFields(zip);
    const std::uint32_t declared[] = {6911, 6913, 100, 1u << 20};
    for (const std::uint32_t size : declared) {
        SCOPED_TRACE(size);
        Bytes lying = zip;
        putSize(lying, local, size);
        putSize(lying, central, size);
        const std::string p = write("lying.zip", lying);
        const std::vector<std::string> entries = containerEntries(p);
        ASSERT_EQ(entries.size(), 1u);
        try {
            (void)readEntryPicture(entries[0]);
            ADD_FAILURE() << "read";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot unpack lying.zip/a0.scr: damaged ZIP data");
        }
        fs::remove(p);  // a new file, not the one held open
    }
    // The untouched archive reads whole.
    const ZipArchive archive = ZipArchive::openBytes(zip, "made.zip");
    EXPECT_EQ(archive.readMember(0), test::seededScreen(0));
}

// Unpacking charges the job on the thread: a ZIP member its declared size,
// a compressed file what it unpacked to (the rest of its reservation given
// back); without a job nothing is charged.
TEST_F(ZipBounds, UnpackingChargesTheBytesItHolds)
{
    UnpackBudget budget(1u << 30);
    const Bytes zip = screensZip(1);
    const ZipArchive archive = ZipArchive::openBytes(zip, "made.zip");
    const Bytes content(100000, 7);
    const Bytes gz = test::gzipOf(content);
    const Bytes bz = test::bzip2Of(content);
    {
        const UnpackBudget::Job job(budget);
        EXPECT_EQ(archive.readMember(0).size(), std::size_t{6912});
        EXPECT_EQ(job.held(), std::size_t{6912});
        EXPECT_EQ(gunzipBytes(gz, "x.gz"), content);
        EXPECT_EQ(job.held(), std::size_t{6912} + content.size());
        EXPECT_EQ(bunzip2Bytes(bz, "x.bz2"), content);
        EXPECT_EQ(job.held(), std::size_t{6912} + 2 * content.size());
        EXPECT_EQ(budget.used(), job.held());
    }
    EXPECT_EQ(budget.used(), 0u);
    (void)archive.readMember(0);
    EXPECT_EQ(budget.used(), 0u);
}

// The budget's rule, without timing: a job holding nothing waits while its
// charge does not fit beside the others'; a job holding something never
// waits (its charge could need its own bytes back); what a job holds comes
// back when it ends, and a waiting job then goes on.
TEST(UnpackBudgetRule, ChargesWaitOnlyForOtherJobs)
{
    UnpackBudget budget(100);
    std::optional<UnpackBudget::Job> first(std::in_place, budget);
    UnpackBudget::charge(60);
    EXPECT_EQ(budget.used(), 60u);

    bool otherFits = true;
    bool otherHuge = true;
    bool otherSmall = false;
    std::thread([&] {
        const UnpackBudget::Job other(budget);
        otherFits = UnpackBudget::tryCharge(50);   // 60 + 50 > 100
        otherHuge = UnpackBudget::tryCharge(500);  // more than all, while another job holds some
        otherSmall = UnpackBudget::tryCharge(40);  // 60 + 40 fits
    }).join();
    EXPECT_FALSE(otherFits);
    EXPECT_FALSE(otherHuge);
    EXPECT_TRUE(otherSmall);
    EXPECT_EQ(budget.used(), 60u);  // the other job gave its 40 back

    // Nested in the job that holds 60: granted past the capacity.
    EXPECT_TRUE(UnpackBudget::tryCharge(90));
    EXPECT_EQ(first->held(), 150u);
    UnpackBudget::refund(100);
    EXPECT_EQ(first->held(), 50u);

    // A blocking charge from another job goes on once this one ends.
    std::size_t heldThere = 0;
    std::thread waiting([&] {
        const UnpackBudget::Job other(budget);
        UnpackBudget::charge(80);
        heldThere = other.held();
    });
    first.reset();
    waiting.join();
    EXPECT_EQ(heldThere, 80u);
    EXPECT_EQ(budget.used(), 0u);

    // Alone, a job may take more than the capacity; without a job nothing
    // is charged.
    {
        const UnpackBudget::Job alone(budget);
        EXPECT_TRUE(UnpackBudget::tryCharge(500));
        EXPECT_EQ(budget.used(), 500u);
    }
    EXPECT_TRUE(UnpackBudget::tryCharge(500));
    EXPECT_EQ(budget.used(), 0u);
}

}  // namespace
}  // namespace pxw
