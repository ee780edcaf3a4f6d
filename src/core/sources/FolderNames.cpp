#include "core/sources/FolderNames.h"

#include "core/sources/EntryList.h"

#include <algorithm>
#include <limits>

namespace pxw {

FolderNames::FolderNames(std::string folder) : folder_(std::move(folder)), indexed_(true) {}

void FolderNames::add(std::string_view name)
{
    // Names past 4 GiB of text cannot be sliced in 32 bits; they are left
    // out, and loading them falls back to reading the folder.
    constexpr std::size_t kLimit = std::numeric_limits<std::uint32_t>::max();
    if (text_.size() + name.size() > kLimit)
        return;
    order_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(name.size())});
    text_.append(name);
}

void FolderNames::sort()
{
    // Names of one folder often share a long start (SCREEN000123.SCR), so
    // they are sorted by eight folded bytes after the shared part, packed
    // into an integer, and compared whole only on ties.
    const std::string_view first = order_.empty() ? std::string_view() : nameOf(order_.front());
    std::size_t shared = first.size();
    for (const Slice s : order_) {
        const std::string_view name = nameOf(s).substr(0, shared);
        shared = static_cast<std::size_t>(std::mismatch(name.begin(), name.end(), first.begin()).first - name.begin());
    }
    struct Keyed {
        std::uint64_t key;
        Slice slice;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(order_.size());
    for (const Slice s : order_)
        keyed.push_back({foldedWord(nameOf(s), shared), s});
    std::sort(keyed.begin(), keyed.end(), [this](const Keyed& a, const Keyed& b) {
        if (a.key != b.key)
            return a.key < b.key;
        const std::string_view x = nameOf(a.slice), y = nameOf(b.slice);
        const int c = compareIgnoringCase(x, y);
        return c != 0 ? c < 0 : x < y;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        order_[i] = keyed[i].slice;
    // The index lives as long as the list; give back what growing left spare.
    text_.shrink_to_fit();
    order_.shrink_to_fit();
}

std::vector<std::string_view> FolderNames::spellingsOf(std::string_view name) const
{
    const auto first = std::partition_point(order_.begin(), order_.end(),
                                            [&](Slice s) { return compareIgnoringCase(nameOf(s), name) < 0; });
    std::vector<std::string_view> out;
    for (auto it = first; it != order_.end() && compareIgnoringCase(nameOf(*it), name) == 0; ++it)
        out.push_back(nameOf(*it));
    return out;
}

}  // namespace pxw
