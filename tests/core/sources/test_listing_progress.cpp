// Listings that count their entries and stop when cancelled: what a
// cancelled listing keeps, and that an unfinished one is no "No screens".
#include "core/platform/PlatformError.h"
#include "core/sources/ListingProgress.h"
#include "core/sources/Scans.h"
#include "support/SpectrumFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace pxw {
namespace {

namespace fs = std::filesystem;

// The shared ZIP holds this many screen members, and the folder "many" holds this many .scr files,
// so an uncancelled listing of either has this many entries.
constexpr int kScreens = 6;

class ListingProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name depends only on the process id, so every test in one run reuses the same
        // folder; TearDown removes it after each test.
        dir_ = fs::temp_directory_path() / ("pxw_listing_progress_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "many");
        std::vector<std::pair<std::string, test::Bytes>> members;
        for (int i = 0; i < kScreens; ++i) {
            const std::string name = "s" + std::to_string(i) + ".scr";
            members.emplace_back(name, test::seededScreen(static_cast<std::uint8_t>(i)));
            // Each folder file is 6912 zero bytes, the size of a standard screen.
            std::ofstream((dir_ / "many" / name).string(), std::ios::binary) << std::string(6912, '\0');
        }
        test::writeZip(zip(), members);
        // A ZIP whose only member is text, for the "No screens" case.
        test::writeZip((dir_ / "none.zip").string(), {{"readme.txt", test::Bytes{'x'}}});
    }

    void TearDown() override
    {
        // The hook captures this fixture, so it must be cleared before the fixture goes away, or a
        // later listing would call into a destroyed object.
        setListingStepHook({});
        fs::remove_all(dir_);
    }

    std::string zip() const { return (dir_ / "many.zip").string(); }
    std::string picked() const { return (dir_ / "many" / "s5.scr").string(); }

    // Lists path under progress, which the hook cancels once stopAt
    // entries are listed (never with 0).
    SourceListing listStoppingAt(const std::string& path, std::size_t stopAt)
    {
        // The hook reads progress_ through this, so it sees the fresh object the loop assigns.
        // With stopAt 3, it cancels once listed() reaches 3.
        setListingStepHook([this, stopAt] {
            if (stopAt != 0 && progress_->listed() >= stopAt)
                progress_->cancel();
        });
        // Without this scope, nothing is counted and a cancel is ignored; the last test shows
        // this.
        const ListingProgressScope scope(*progress_);
        return listSource(path, true);
    }

    fs::path dir_;
    std::unique_ptr<ListingProgress> progress_ = std::make_unique<ListingProgress>();
};

TEST_F(ListingProgressTest, ACancelledZipListingKeepsTheMembersListedBeforeInOrder)
{
    const struct {
        std::size_t stopAt;
        std::size_t listed;
    } cases[] = {{0, kScreens}, {1, 1}, {3, 3}, {kScreens, kScreens}};
    // An uncancelled listing gives the full order that each cancelled listing must be a prefix of.
    SourceListing whole = listStoppingAt(zip(), 0);
    ASSERT_EQ(whole.texts.size(), std::size_t{kScreens});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopAt);
        // A cancelled progress stays cancelled and would list nothing, so each case needs a new
        // one.
        progress_ = std::make_unique<ListingProgress>();
        const SourceListing listing = listStoppingAt(zip(), c.stopAt);
        EXPECT_EQ(progress_->listed(), c.listed);
        EXPECT_EQ(listing.texts, std::vector<std::string>(whole.texts.begin(), whole.texts.begin() + c.listed));
    }
}

TEST_F(ListingProgressTest, ACancelledFolderListingKeepsThePickedFile)
{
    const SourceListing listing = listStoppingAt(picked(), 2);
    EXPECT_EQ(progress_->listed(), 2u);
    // Two names as the folder gave them, and the picked one unless it was
    // among them.
    ASSERT_GE(listing.texts.size(), 2u);
    ASSERT_LE(listing.texts.size(), 3u);
    // The listed text spells the picked name "S5.scr", while names maps the upper-case key back to
    // the spelling on disk.
    const std::string pickedText = (dir_ / "many" / "S5.scr").string();
    EXPECT_NE(std::find(listing.texts.begin(), listing.texts.end(), pickedText), listing.texts.end());
    EXPECT_EQ(listing.names.spellingsOf("S5.SCR"), std::vector<std::string_view>{"s5.scr"});

    EntryList list;
    Selection selection;
    // Installing the listing returns the picked path and selects its entry.
    EXPECT_EQ(installSource(list, picked(), listing, selection), std::optional(picked()));
    EXPECT_EQ(list.get(selection.currentIndex), pickedText);
}

TEST_F(ListingProgressTest, OnlyAFinishedListingOfNoScreensSaysSo)
{
    const std::string none = (dir_ / "none.zip").string();
    // The inner catch checks the message, then rethrows so EXPECT_THROW still sees the error.
    EXPECT_THROW(
        {
            try {
                listStoppingAt(none, 0);
            } catch (const PlatformError& e) {
                EXPECT_STREQ(e.what(), "No screens in none.zip");
                throw;
            }
        },
        PlatformError);
    // Cancelled before it began, neither archive lists anything or fails.
    progress_->cancel();
    for (const std::string& path : {none, zip()}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(listStoppingAt(path, 0).texts.empty());
    }
    EXPECT_EQ(progress_->listed(), 0u);
}

TEST_F(ListingProgressTest, WithoutAScopeNothingIsCountedOrCancelled)
{
    int hookCalls = 0;
    setListingStepHook([&] { ++hookCalls; });
    progress_->cancel();
    EXPECT_FALSE(listingCancelled());
    // The earlier cancel has no effect here, so all members are listed.
    EXPECT_EQ(listSource(zip(), false).texts.size(), std::size_t{kScreens});
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(progress_->listed(), 0u);
}

}  // namespace
}  // namespace pxw
