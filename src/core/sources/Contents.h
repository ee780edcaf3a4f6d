// What a file holds, by its extension or, when the extension is unknown, by
// its content; the entries of the screens inside tapes, snapshots, ZIP
// archives and compressed files, and reading the screen such an entry names.
#pragma once

#include "core/formats/Formats.h"
#include "core/picture/Picture.h"
#include "core/sources/InnerEntry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

// How many bytes of a file containerKindOf needs to judge it (a tape or
// snapshot is judged whole, up to the tape limit).
std::size_t recognitionBytes();

// The container kind of a file, or nothing for a picture file: by its
// extension when that is known (even when the content says otherwise), else
// by its content (the format table's tests, then tape or snapshot, with a
// Hobeta file a picture file), else a picture file.
std::optional<ContainerKind> containerKindOf(std::string_view fileName, std::span<const std::uint8_t> bytes);

// True for the kinds listed as inner entries (tape, snapshot, ZIP, gzip, bzip2).
bool holdsInnerEntries(ContainerKind kind);

// The entries of the screens inside the file at path, which is of kind (one
// that holds inner entries), in the file's order. A ZIP is read member by
// member; a member that is damaged or not understood lists nothing. Throws
// PlatformError when the file itself cannot be read or is damaged.
std::vector<std::string> listInnerEntries(const std::string& path, ContainerKind kind);

// As listInnerEntries, for a file whose bytes are given.
std::vector<std::string> listInnerEntriesOfBytes(const std::string& path, ContainerKind kind,
                                                 std::span<const std::uint8_t> bytes);

// The picture inner names: a picture file's as its format decodes it, a tape
// block's, snapshot's or disk file's screen. Reads only the ZIP member the
// entry names. Throws PlatformError with the user-visible text.
Picture readInnerPicture(const InnerEntry& inner);

// As readInnerPicture, with the bytes of the file at inner.path given.
Picture readInnerPictureOfBytes(const InnerEntry& inner, std::span<const std::uint8_t> bytes);

}  // namespace pxw
