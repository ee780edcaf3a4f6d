// The viewer state the main window presents: stepping and picking entries,
// the pending loads, loaded pictures and their switches, flash, zoom and pan.
#include "core/view/ViewerState.h"

#include "core/formats/StandardScreen.h"
#include "core/platform/PlatformError.h"

#include <gtest/gtest.h>

namespace pxw {
namespace {

EntryList listOf(std::initializer_list<const char*> texts)
{
    EntryList list;
    for (const char* t : texts)
        list.add(t);
    return list;
}

TEST(ViewerState, StartsBlankAtOneHundredPercentWithColour)
{
    const ViewerState v;
    EXPECT_EQ(v.picture(), blankScreen());
    EXPECT_EQ(v.pictureSize(), (Size{256, 192}));
    EXPECT_EQ(v.palette(), defaultPalette());
    EXPECT_TRUE(v.displayOptions().color && v.displayOptions().brightness && !v.displayOptions().inverse);
    EXPECT_FALSE(v.flash());
    EXPECT_EQ(v.zoomFactor(), 1.0);
    EXPECT_FALSE(v.screenLoaded() || v.reloadPending() || v.commandLineLoadPending() || v.panning());
    EXPECT_TRUE(v.showToolTips() && v.coloursSwitchable());
}

TEST(ViewerState, StepWrapsAndAnEmptyListChangesNothing)
{
    const EntryList list = listOf({"a", "b", "c"});
    struct Case {
        int from, step, index;
        const char* entry;
    };
    for (const Case& c : {Case{0, +1, 1, "b"}, Case{2, +1, 0, "a"}, Case{0, -1, 2, "c"}, Case{1, -1, 0, "a"}}) {
        SCOPED_TRACE(c.from * 10 + c.step);
        ViewerState v;
        v.setCurrentIndex(c.from);
        EXPECT_TRUE(v.step(list, c.step));
        EXPECT_EQ(v.currentIndex(), c.index);
        EXPECT_EQ(v.currentEntry(), c.entry);
    }
    ViewerState v;
    v.setCurrentEntry("shown");
    EXPECT_FALSE(v.step(EntryList(), +1));
    EXPECT_EQ(v.currentEntry(), "shown");
    EXPECT_EQ(v.currentIndex(), 0);
}

// Entries removed from the list keep the current index on its entry; when
// the current entry itself goes, forward is the entry that took its place.
TEST(ViewerState, RemovedEntriesKeepSteppingInsideTheList)
{
    struct Case {
        int current;
        std::vector<int> removed;  // indexes, one removal after another
        int indexAfter;            // the current index once they are gone
        int step;
        const char* entry;         // the entry the step shows
    };
    const Case cases[] = {
        {3, {0}, 2, +1, "e"},          // one before: the same entry stays current
        {3, {0}, 2, -1, "c"},
        {1, {3}, 1, +1, "c"},          // one after: nothing moves
        {2, {2}, 2, +1, "d"},          // the current one: forward is what now is next
        {2, {2}, 2, -1, "b"},          // ... and back the one before it
        {2, {2, 2}, 2, +1, "e"},       // its successor went too
        {4, {4}, 4, +1, "a"},          // the last one: forward wraps
        {4, {4}, 4, -1, "d"},
        {0, {0}, 0, -1, "e"},          // the first one: back wraps
        {0, {0}, 0, +1, "b"},
        {4, {0, 0, 0}, 1, +1, "d"},    // three before the last: wraps from it
        {4, {1, 3, 0}, 2, -1, "d"},    // before and the current one, mixed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << ", step " << c.step << ", " << c.entry);
        EntryList list = listOf({"a", "b", "c", "d", "e"});
        ViewerState v;
        v.pickEntry(list, c.current);
        for (const int index : c.removed) {
            list.remove(index);
            v.entryRemoved(index);
        }
        EXPECT_EQ(v.currentIndex(), c.indexAfter);
        ASSERT_TRUE(v.step(list, c.step));
        EXPECT_EQ(v.currentEntry(), c.entry);
        EXPECT_EQ(list.get(v.currentIndex()), c.entry);
        // From there on steps are plain ones again.
        ASSERT_TRUE(v.step(list, -c.step));
        ASSERT_TRUE(v.step(list, c.step));
        EXPECT_EQ(v.currentEntry(), c.entry);
    }
}

// An index the list no longer reaches (cleared, then refilled shorter)
// steps to the first entry forward and to the last back.
TEST(ViewerState, AnIndexPastTheEndStepsToAnEnd)
{
    for (const auto& [step, entry] : {std::pair{+1, "a"}, std::pair{-1, "c"}}) {
        ViewerState v;
        v.setCurrentIndex(5);
        ASSERT_TRUE(v.step(listOf({"a", "b", "c"}), step));
        EXPECT_EQ(v.currentEntry(), entry);
    }
}

TEST(ViewerState, PendingLoadsAreTakenOnce)
{
    ViewerState v;
    v.setCommandLineFile("");
    EXPECT_FALSE(v.takeCommandLineLoad());
    EXPECT_EQ(v.currentEntry(), "");
    v.setCommandLineFile("/pics/game.scr");
    EXPECT_EQ(v.currentEntry(), "/pics/game.scr");
    EXPECT_TRUE(v.takeCommandLineLoad());
    EXPECT_FALSE(v.takeCommandLineLoad());

    v.pickEntry(listOf({"a", "b"}), 1);
    EXPECT_EQ(v.currentEntry(), "b");
    EXPECT_EQ(v.currentIndex(), 1);
    EXPECT_TRUE(v.takeReload());
    EXPECT_FALSE(v.takeReload());
}

TEST(ViewerState, APickOutsideTheListStillReloadsTheShownEntry)
{
    ViewerState v;
    v.setCurrentEntry("shown");
    EXPECT_THROW(v.pickEntry(EntryList(), -1), PlatformError);
    EXPECT_EQ(v.currentEntry(), "shown");
    EXPECT_EQ(v.currentIndex(), 0);
    EXPECT_TRUE(v.reloadPending());
}

TEST(ViewerState, ALoadedPictureSetsColourAndBrightnessByItsColour)
{
    Picture mono = decodeStandardScreen(std::vector<std::uint8_t>(kPixelBytes, 0));
    ASSERT_FALSE(mono.hasColour);
    const Picture colour = decodeStandardScreen(std::vector<std::uint8_t>(kScreenBytes, 0));
    ViewerState v;
    v.setInverse(true);
    v.setFlash(true);
    struct Step {
        const Picture& picture;
        bool colour;
    };
    for (const Step& s : {Step{mono, false}, Step{colour, true}}) {
        v.setColor(!s.colour);
        v.beginLoad();
        EXPECT_TRUE(v.screenLoaded());
        EXPECT_EQ(v.picture(), blankScreen());
        v.showLoadedPicture(s.picture);
        EXPECT_EQ(v.picture(), s.picture);
        EXPECT_EQ(v.displayOptions().color, s.colour);
        EXPECT_EQ(v.displayOptions().brightness, s.colour);
        EXPECT_EQ(v.coloursSwitchable(), s.colour);
        EXPECT_TRUE(v.displayOptions().inverse && v.flash());  // left alone
    }
}

TEST(ViewerState, FlashTickFlipsOnlyWithFlashAndColour)
{
    struct Case {
        bool flash, color, flips;
    };
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(c.flash * 2 + c.color);
        ViewerState v;
        v.setFlash(c.flash);
        v.setColor(c.color);
        EXPECT_EQ(v.flashTick(), c.flips);
        EXPECT_EQ(v.flashPhase(), c.flips ? 1 : 0);
    }
}

TEST(ViewerState, ExportSourceIsThePictureAsShown)
{
    ViewerState v;
    v.showPicture(decodeStandardScreen(std::vector<std::uint8_t>(kScreenBytes, 0x38)));
    v.setPaletteColor(0, 0x0000FF);
    v.setInverse(true);
    v.setFlash(true);
    v.flashTick();
    const ExportSource s = v.exportSource();
    EXPECT_EQ(s.picture, v.picture());
    EXPECT_EQ(paletteColorValue(s.palette, 0), 0x0000FFu);
    EXPECT_TRUE(s.options.inverse && s.flash);
    EXPECT_EQ(s.flashPhase, 1);
    v.resetPalette();
    EXPECT_EQ(v.palette(), defaultPalette());
}

TEST(ViewerState, ZoomStepsWaitWhileThePictureIsDragged)
{
    ViewerState v;
    EXPECT_TRUE(v.zoomIn());
    EXPECT_EQ(v.zoomFactor(), 2.0);
    EXPECT_TRUE(v.startPan());
    EXPECT_FALSE(v.startPan());
    EXPECT_FALSE(v.showToolTips());
    EXPECT_FALSE(v.zoomIn());
    EXPECT_FALSE(v.zoomOut());
    EXPECT_EQ(v.zoomFactor(), 2.0);
    EXPECT_TRUE(v.endPan());
    EXPECT_FALSE(v.endPan());
    EXPECT_TRUE(v.showToolTips());
    EXPECT_TRUE(v.zoomOut());
    EXPECT_EQ(v.zoomFactor(), 1.0);
}

}  // namespace
}  // namespace pxw
