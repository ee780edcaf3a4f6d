// The sorted file list model and the selection of the current entry.
#include "core/platform/PlatformError.h"
#include "core/sources/EntryList.h"

#include <gtest/gtest.h>

namespace pxw {
namespace {

// Reads the list back as a copy, so a comparison sees the whole sorted sequence at once.
std::vector<std::string> entriesOf(const EntryList& l) { return l.entries(); }

// Adds each text in turn through add, so every list built here depends on add placing each text in
// sorted order. The texts are taken by value so that each one can be moved in.
EntryList listOf(std::vector<std::string> texts)
{
    EntryList l;
    for (auto& t : texts)
        l.add(std::move(t));
    return l;
}

// '_' sorts after c.scr here, so the keys compare as if folded to capitals: '_' is 0x5F and 'C' is
// 0x43. If they were folded to small letters, '_' would fall before 'a' (0x61).
TEST(EntryList, AddsInCaseInsensitiveOrder)
{
    const EntryList l = listOf({"b.scr", "A.scr", "c.scr", "_x.scr", "B.scr"});
    // Equal keys keep arrival order: b.scr came before B.scr.
    EXPECT_EQ(entriesOf(l), (std::vector<std::string>{"A.scr", "b.scr", "B.scr", "c.scr", "_x.scr"}));
}

TEST(EntryList, GetOutsideTheListIsTheIndexError)
{
    const EntryList l = listOf({"a", "b", "c"});
    EXPECT_EQ(l.get(2), "c");
    // With three entries, only 0 to 2 are valid. Each index outside that range, negative or too
    // large, must throw PlatformError naming the rejected index.
    for (int bad : {-1, 3, 100}) {
        try {
            (void)l.get(bad);
            ADD_FAILURE() << "index " << bad << " was accepted";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
}

TEST(EntryList, AddAbsentSkipsListedAndRepeatedTextsAndMergesInOrder)
{
    EntryList l = listOf({"/p/B.scr", "/p/d.scr"});
    // Of the five texts, /p/B.scr is already listed and the second /p/c.scr repeats the first.
    // That leaves c, a and b as new, so the result is 3.
    const int added = l.addAbsent({"/p/c.scr", "/p/B.scr", "/p/a.scr", "/p/c.scr", "/p/b.scr"});
    EXPECT_EQ(added, 3);
    // The case-sensitive test lets /p/b.scr in beside /p/B.scr, after it.
    EXPECT_EQ(entriesOf(l), (std::vector<std::string>{"/p/a.scr", "/p/B.scr", "/p/b.scr", "/p/c.scr", "/p/d.scr"}));
    // Every text is already listed, so nothing is added and the count stays at 5.
    EXPECT_EQ(l.addAbsent({"/p/a.scr", "/p/d.scr"}), 0);
    EXPECT_EQ(l.count(), 5);
}

TEST(EntryList, RemoveAndClearKeepTheExactIndexTrue)
{
    // The list holds "x" twice, so the index must count copies; removing one copy must not drop
    // "x" from contains.
    EntryList l = listOf({"x", "x", "y"});
    l.remove(0);
    EXPECT_TRUE(l.contains("x"));  // one copy is still listed
    l.remove(0);
    EXPECT_FALSE(l.contains("x"));
    // Indices outside the list are ignored rather than thrown, unlike get.
    l.remove(-1);
    l.remove(5);
    EXPECT_EQ(entriesOf(l), (std::vector<std::string>{"y"}));
    EXPECT_EQ(l.addAbsent({"x"}), 1);  // gone from the index, so it can come back
    l.clear();
    EXPECT_EQ(l.count(), 0);
    EXPECT_FALSE(l.contains("y"));
}

TEST(EntryList, SelectEntryIndex)
{
    struct Case {
        const char* what;
        std::vector<std::string> list;
        int n;
        std::string entry;
        int before, after;
        bool measured;
        int count;
    };
    const std::vector<std::string> abc = {"X:/dir/a.scr", "X:/dir/b.scr", "X:/dir/c.scr"};
    // In the "only the first n" case, n is 2, so c.scr at index 2 is never reached. Only an empty
    // list gains the entry, and its measureExtent stays false. In the last case, the byte above
    // 127 does not fold, so the index of 5 stays even though it lies past the count of 1.
    const Case cases[] = {
        {"match ignoring case", abc, 3, "X:/DIR/B.SCR", 0, 1, true, 3},
        {"no match keeps the index", abc, 3, "X:/dir/z.scr", 2, 2, true, 3},
        {"empty list adds the entry", {}, 0, "/p/a.scr", 7, 0, false, 1},
        {"lowest of two case twins", {"/p/a.scr", "/p/A.scr"}, 2, "/P/A.SCR", 1, 0, true, 2},
        {"only the first n are searched", abc, 2, "x:/dir/c.scr", 0, 0, true, 3},
        {"only a-z fold", {"/p/\xC4.scr"}, 1, "/p/\xE4.scr", 5, 5, true, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EntryList l = listOf(k.list);
        // measureExtent starts false, so the measured column shows which calls set it.
        Selection s{k.before, false, {}};
        selectEntryIndex(l, k.n, k.entry, s);
        EXPECT_EQ(s.currentIndex, k.after);
        EXPECT_EQ(s.measureExtent, k.measured);
        EXPECT_EQ(l.count(), k.count);
    }
}

TEST(SteppedIndex, WrapsAtBothEndsOnly)
{
    struct Case {
        int index, step, count, expected;
    };
    // Only a step past index 0 or past count-1 wraps. With a count of 1, both directions land back
    // on 0.
    const Case cases[] = {
        {0, +1, 3, 1},
        {2, +1, 3, 0},
        {0, -1, 3, 2},
        {1, -1, 3, 0},
        {0, +1, 1, 0},
        {0, -1, 1, 0},
        // A list shortened under the current index: the step is taken as it is.
        {5, +1, 3, 6},
        {5, -1, 3, 4},
    };
    for (const Case& k : cases)
        EXPECT_EQ(steppedIndex(k.index, k.step, k.count), k.expected) << k.index << " " << k.step << " " << k.count;
}

}  // namespace
}  // namespace pxw
