// What a file holds, by its extension or, when the extension is unknown, by
// its content; the entries of the screens inside tapes, snapshots, ZIP
// archives and compressed files, and reading the screen such an entry names.
#pragma once

#include "core/screen/ScreenData.h"
#include "core/sources/InnerEntry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

enum class ContentKind {
    ScreenFile,  // a raw screen or a Hobeta file: today's plain load
    TrdImage,
    SclArchive,
    Tape,
    Snapshot,
    ZipArchive,
    Gzip,
    Bzip2,
};

// How many bytes of a file contentKindOf needs to judge it (a tape or
// snapshot is judged whole, up to the tape limit).
std::size_t recognitionBytes();

// The kind a file's extension (any letter case) names: .scr .s .$c .$c!
// screen files, .trd, .scl, .tap .tzx .pzx, .z80 .sna .szx, .zip, .gz, .bz2;
// nothing for any other extension.
std::optional<ContentKind> contentKindByExtension(std::string_view fileName);

// The kind of a file: by its extension when that is known (even when the
// content says otherwise), else by its content (TR-DOS image, SCL archive,
// Hobeta file, tape, snapshot, ZIP, gzip, bzip2), else a screen file.
ContentKind contentKindOf(std::string_view fileName, std::span<const std::uint8_t> bytes);

// True when bytes start with a Hobeta header whose checksum holds.
bool hasValidHobetaHeader(std::span<const std::uint8_t> bytes);

// True for the kinds listed as inner entries (tape, snapshot, ZIP, gzip, bzip2).
bool holdsInnerEntries(ContentKind kind);

// The entries of the screens inside the file at path, which is of kind (one
// that holds inner entries), in the file's order. A ZIP is read member by
// member; a member that is damaged or not understood lists nothing. Throws
// PlatformError when the file itself cannot be read or is damaged.
std::vector<std::string> listInnerEntries(const std::string& path, ContentKind kind);

// As listInnerEntries, for a file whose bytes are given.
std::vector<std::string> listInnerEntriesOfBytes(const std::string& path, ContentKind kind,
                                                 std::span<const std::uint8_t> bytes);

// Reads the screen inner names into screen (which the caller has cleared)
// and returns the number of screen bytes: 6912, 6144 for pixels only, or
// what a screen file or disk file slice held. Reads only the ZIP member the
// entry names. Throws PlatformError with the user-visible text.
std::size_t readInnerScreen(const InnerEntry& inner, ScreenData& screen);

// As readInnerScreen, with the bytes of the file at inner.path given.
std::size_t readInnerScreenOfBytes(const InnerEntry& inner, std::span<const std::uint8_t> bytes, ScreenData& screen);

}  // namespace pxw
