// The file list as a model: entry strings kept in ascending order under an
// ASCII case-insensitive comparison of the whole text. Texts that differ
// only in letter case sit side by side in that order, so "is this exact text
// listed?" is a binary search plus a look along one short run.
#pragma once

#include "core/entry/PathText.h"  // the case-insensitive order

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

class EntryList {
public:
    int count() const { return static_cast<int>(items_.size()); }

    // The entry at index; throws "List index out of bounds (%d)" outside
    // 0 .. count - 1.
    const std::string& get(int index) const;

    // Inserts entry at its sorted place, after entries that compare equal.
    // Duplicates are allowed.
    void add(std::string entry);

    // Adds every text that is neither listed already (exact, case-sensitive)
    // nor repeated earlier in texts, merged into the sorted order in one pass.
    // Returns how many were added.
    int addAbsent(std::vector<std::string> texts);

    // True when an entry equal to text (exact, case-sensitive) is listed.
    bool contains(const std::string& text) const;

    // Removes the entry at index; nothing happens for an invalid index.
    void remove(int index);

    void clear();

    const std::vector<std::string>& entries() const { return items_; }

private:
    // texts in the list's order, without those listed already or repeated.
    std::vector<std::string> sortedFresh(std::vector<std::string> texts) const;

    std::vector<std::string> items_;
};

// The current entry and what a scan asks of the list window.
struct Selection {
    int currentIndex = 0;
    bool measureExtent = false;      // the horizontal extent must be worked out anew
};

// The index one step (+1 or -1) from index in a list of count entries: the
// step past the last entry goes to 0 and the step before 0 to the last one.
// An index already outside the list is stepped as it is, so its entry is
// reported out of bounds.
int steppedIndex(int index, int step, int count);

// Makes the entry equal to entry (ignoring a..z case) among the first n
// current: with n = 0 the entry is added and becomes index 0; otherwise the
// lowest matching index below n wins, and when nothing matches the index
// stays. With n != 0 the list window's horizontal extent is due.
void selectEntryIndex(EntryList& list, int n, const std::string& entry, Selection& selection);

}  // namespace pxw
