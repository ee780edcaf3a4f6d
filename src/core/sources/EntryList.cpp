#include "core/sources/EntryList.h"

#include "core/platform/PlatformError.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace pxw {
namespace {

bool lessIgnoringCase(const std::string& a, const std::string& b) { return compareIgnoringCase(a, b) < 0; }

// True when the case twins of text that start at first (in a range sorted
// ignoring case) include text itself.
template <class It>
bool holdsAmongTwins(It first, It last, const std::string& text)
{
    for (; first != last && compareIgnoringCase(*first, text) == 0; ++first) {
        if (*first == text)
            return true;
    }
    return false;
}

// The first position in [first, last) where before(element) turns false,
// for a before that is true on a prefix of the range. Looks in steps that
// double, so a walk of ascending searches costs O(m log(n / m)) in all.
template <class It, class Before>
It gallop(It first, It last, Before before)
{
    std::size_t step = 1;
    It lo = first;
    while (static_cast<std::size_t>(last - lo) > step && before(*(lo + static_cast<std::ptrdiff_t>(step)))) {
        lo += static_cast<std::ptrdiff_t>(step);
        step *= 2;
    }
    const It hi = static_cast<std::size_t>(last - lo) > step ? lo + static_cast<std::ptrdiff_t>(step) + 1 : last;
    return std::partition_point(lo, hi, before);
}

// The number of leading bytes that all texts share.
std::size_t commonPrefix(const std::vector<std::string>& texts)
{
    if (texts.empty())
        return 0;
    std::size_t n = texts.front().size();
    for (const std::string& t : texts) {
        n = std::min(n, t.size());
        n = static_cast<std::size_t>(std::mismatch(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n),
                                                   texts.front().begin()).first - t.begin());
    }
    return n;
}

// A text's place in the sort: 16 folded bytes after the part all texts
// share, as two integers, and its arrival index.
struct SortKey {
    std::uint64_t hi, lo;
    std::uint32_t index;
    bool sameBytes(const SortKey& o) const { return hi == o.hi && lo == o.lo; }
};

// The keys of texts in the list's order, equal texts in arrival order.
// Texts of one scan share a long folder part, so sorting by the integers
// and comparing the strings only on ties visits the strings' scattered
// memory far less.
std::vector<SortKey> sortedKeys(const std::vector<std::string>& texts)
{
    using Key = SortKey;
    const std::size_t skip = commonPrefix(texts);
    std::vector<Key> keys(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        keys[i] = {foldedWord(texts[i], skip), foldedWord(texts[i], skip + 8), static_cast<std::uint32_t>(i)};
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.hi != b.hi)
            return a.hi < b.hi;
        if (a.lo != b.lo)
            return a.lo < b.lo;
        const int c = compareIgnoringCase(texts[a.index], texts[b.index]);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    return keys;
}

}  // namespace

const std::string& EntryList::get(int index) const
{
    if (index < 0 || index >= count())
        throw PlatformError::listIndexOutOfBounds(index);
    return items_[static_cast<std::size_t>(index)];
}

bool EntryList::contains(const std::string& text) const
{
    const auto first = std::lower_bound(items_.begin(), items_.end(), text, lessIgnoringCase);
    return holdsAmongTwins(first, items_.end(), text);
}

void EntryList::add(std::string entry)
{
    const auto at = std::upper_bound(items_.begin(), items_.end(), entry, lessIgnoringCase);
    items_.insert(at, std::move(entry));
}

int EntryList::addAbsent(std::vector<std::string> texts)
{
    std::vector<std::string> fresh = sortedFresh(std::move(texts));
    if (fresh.empty())
        return 0;
    const int added = static_cast<int>(fresh.size());
    if (items_.empty()) {
        items_ = std::move(fresh);
        return added;
    }
    // Each new text goes after the listed entries that do not sort after it
    // (so after its case twins); the blocks between insertion points move
    // over whole, without comparing them.
    std::vector<std::string> merged;
    merged.reserve(items_.size() + fresh.size());
    auto from = items_.begin();
    for (auto& t : fresh) {
        const auto at = gallop(from, items_.end(), [&](const std::string& e) { return !lessIgnoringCase(t, e); });
        std::move(from, at, std::back_inserter(merged));
        merged.push_back(std::move(t));
        from = at;
    }
    std::move(from, items_.end(), std::back_inserter(merged));
    items_ = std::move(merged);
    return added;
}

std::vector<std::string> EntryList::sortedFresh(std::vector<std::string> texts) const
{
    const std::vector<SortKey> keys = sortedKeys(texts);
    std::vector<std::string> fresh;
    fresh.reserve(texts.size());
    SortKey lastKey{};  // of the text last taken into fresh
    auto searchFrom = items_.begin();  // texts ascend, so each search starts where the last ended
    for (const SortKey& key : keys) {
        std::string& t = texts[key.index];
        // A repeat within texts stands in the run of its case twins at the
        // end of fresh; texts whose keys differ cannot be twins.
        if (!fresh.empty() && key.sameBytes(lastKey)) {
            auto twins = fresh.end();
            while (twins != fresh.begin() && compareIgnoringCase(*(twins - 1), t) == 0)
                --twins;
            if (std::find(twins, fresh.end(), t) != fresh.end())
                continue;
        }
        searchFrom = gallop(searchFrom, items_.end(), [&](const std::string& e) { return lessIgnoringCase(e, t); });
        if (holdsAmongTwins(searchFrom, items_.end(), t))
            continue;
        fresh.push_back(std::move(t));
        lastKey = key;
    }
    return fresh;
}

void EntryList::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    items_.erase(items_.begin() + index);
}

void EntryList::clear()
{
    items_.clear();
}

int steppedIndex(int index, int step, int count)
{
    const int next = index + step;
    if (next == count)
        return 0;
    if (next < 0)
        return count - 1;
    return next;
}

void selectEntryIndex(EntryList& list, int n, const std::string& entry, Selection& selection)
{
    if (n == 0) {
        list.add(entry);
        selection.currentIndex = 0;
        return;
    }
    const int limit = std::min(n, list.count());
    for (int i = 0; i < limit; ++i) {
        if (equalIgnoringCase(entry, list.entries()[static_cast<std::size_t>(i)])) {
            selection.currentIndex = i;
            break;
        }
    }
    selection.measureExtent = true;
}

}  // namespace pxw
