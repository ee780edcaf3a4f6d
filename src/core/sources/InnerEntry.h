// The entry text of a screen inside a tape, a snapshot, a ZIP archive or a
// gzip / bzip2 file; see the block comment in InnerEntry.cpp for its form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

// The label of a snapshot's screen.
inline constexpr std::string_view kSnapshotLabel = "Screen";

// One step from a file's bytes to what lies inside them.
struct InnerStep {
    enum class Kind {
        ZipMember,  // member number of a ZIP archive; label: ordinal, " ", member name
        Gunzip,     // the content of a gzip file; label: the inner file name
        Bunzip2,    // the content of a bzip2 file; label: the inner file name
        TapeBlock,  // the screen in data block number of a tape; label: ordinal, " ", name
        Snapshot,   // the screen of a snapshot; label "Screen"
        DiskFile,   // a TR-DOS or SCL file: size bytes at offset; label: the stored name
    };
    Kind kind = Kind::ZipMember;
    std::uint64_t number = 0;  // ZipMember: directory index; TapeBlock: block index; DiskFile: offset
    std::uint64_t size = 0;    // DiskFile only
    std::string label;         // what the caption and the file list show for this step
};

struct InnerEntry {
    std::string path;  // the file on disk
    std::vector<InnerStep> steps;
};

// The entry text of inner (labels hold no line breaks; see the form).
std::string innerEntryText(const InnerEntry& inner);

// The inner form of an entry, or nothing for a plain or a disk entry.
std::optional<InnerEntry> parseInnerEntry(std::string_view entry);

// The label of a member or stored file: control codes (which would break a
// line of the saved list) become "?".
std::string printableLabel(std::string_view name);

// A label with its ordinal: the number padded with zeros to the width of the
// largest, so that the sorted file list keeps the tape's or archive's order.
std::string orderedLabel(std::size_t ordinal, std::size_t largest, std::string_view name);

// The name a ZipMember or TapeBlock label carries after its ordinal.
std::string_view labelName(std::string_view label);

}  // namespace pxw
