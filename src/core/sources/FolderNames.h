// The names of one folder's screen files as they are spelled on disk, kept
// from the folder scan so that loading a listed (normalised) name finds its
// file without reading the folder again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

class FolderNames {
public:
    // An index of no folder, which finds nothing.
    FolderNames() = default;

    // An empty index of folder, given as folderPart gives it (up to and
    // including its last "/"; empty for the current folder).
    explicit FolderNames(std::string folder);

    // True when this is the index of folder (compared exactly).
    bool indexes(std::string_view folder) const { return indexed_ && folder == folder_; }

    // Adds a name as the folder holds it; lookups need sort() after the
    // last add.
    void add(std::string_view name);

    // Orders the names for lookups: ignoring a..z case, case twins by byte value.
    void sort();

    // The number of names held.
    std::size_t count() const { return order_.size(); }

    // The names equal to name ignoring a..z case, case twins in byte order;
    // the views live as long as the index is not changed.
    std::vector<std::string_view> spellingsOf(std::string_view name) const;

private:
    // A name's place in text_; 32 bits keep the table small.
    struct Slice {
        std::uint32_t start;
        std::uint32_t size;
    };

    std::string_view nameOf(Slice s) const { return std::string_view(text_).substr(s.start, s.size); }

    std::string folder_;
    bool indexed_ = false;
    std::string text_;          // every name, one after another
    std::vector<Slice> order_;  // the names, sorted once sort() has run
};

}  // namespace pxw
