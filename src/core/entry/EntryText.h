// Entries as values and their two text forms (the file list shows the
// texts): a path plus the steps from the file's bytes to the
// picture. See the block comment in EntryText.cpp for both forms.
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

// An entry that names a picture inside a file: the file on disk and the
// steps inward, at least one.
struct InnerEntry {
    std::string path;  // the file on disk
    std::vector<InnerStep> steps;
    // Disk form only: the first of its numbers, as written, that does not
    // fit a signed 32-bit value; loading such an entry fails naming it.
    std::string outOfRange = {};
};

// The text of an entry: the disk form for a lone disk file step whose label
// is a stored name (8 characters, or "Unknown"), the inner form otherwise.
// Labels hold no line breaks: an entry is one line of the file list.
std::string entryText(const InnerEntry& entry);

// The steps an entry text names, or nothing for a plain file path.
std::optional<InnerEntry> parseEntry(std::string_view text);

// The entry of a file stored at offset in a disk image or SCL archive.
InnerEntry diskEntry(std::string path, std::string storedName, std::uint64_t offset, std::uint64_t size);

// True for an entry of a disk image or SCL archive's own file, the disk form.
bool isDiskEntry(const InnerEntry& entry);

// The one rule every shown name follows for control codes (below 32, and
// 127): each shows as kShownForControl. Labels, Spectrum text and the file
// system's text printed by pixwell-convert (EntryNames) all use it; only
// Spectrum text, where 127 is the copyright sign, may show that as itself.
inline constexpr char kShownForControl = '?';
inline constexpr bool isControlCode(unsigned char code) { return code < 0x20 || code == 0x7F; }

// The label of a member or compressed file's name: control codes (which
// would break the entry's line in the file list) become "?".
std::string printableLabel(std::string_view name);

// The label of a Spectrum name (a stored disk name, a tape header's name):
// codes below 32 become "?" as in printableLabel, but 127, the Spectrum's
// copyright sign, stays for the names shown to show it.
std::string spectrumLabel(std::string_view name);

// A label with its ordinal: the number padded with zeros to the width of the
// largest, so that the sorted file list keeps the tape's or archive's order.
// label is used as it is (printableLabel or spectrumLabel made it).
std::string orderedLabel(std::size_t ordinal, std::size_t largest, std::string_view label);

// The name a ZipMember or TapeBlock label carries after its ordinal.
std::string_view labelName(std::string_view label);

}  // namespace pxw
