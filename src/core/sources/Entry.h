// Entry strings, which name the screens of the file list, and reading the
// screen an entry names.
//
// A plain entry is a file path. A container entry names a slice of a disk
// image or archive, recognised only by its complete form at the end:
//   container path, "/", name (exactly 8 characters, or "Unknown"),
//   " > ", decimal offset, ",", decimal size
// An inner entry names a screen inside a tape, a snapshot, a ZIP archive or
// a compressed file; its form ends in ">" (see InnerEntry.cpp), so it is never
// taken for a container entry. Anything else is a plain path (Linux paths
// contain "/" everywhere, and a file name may contain " > ").
#pragma once

#include "core/picture/Picture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pxw {

class FolderNames;

struct ContainerEntry {
    std::string container;  // path of the disk image or archive
    std::string name;       // 8 characters, or "Unknown"
    std::string offset;     // decimal digits, as written
    std::string size;       // decimal digits, as written
};

// The container form of entry, or nothing for a plain entry.
std::optional<ContainerEntry> parseContainerEntry(std::string_view entry);

// The entry text of a stored file: container "/" name " > " offset "," size.
std::string containerEntry(std::string_view container, std::string_view name, std::uint64_t offset,
                           std::uint64_t size);

// The text after the last "/" of a path (the whole path when it has none).
std::string_view fileNamePart(std::string_view path);

// The extension of a path: from its last "." when that comes after the last
// "/", else empty.
std::string_view extensionOf(std::string_view path);

// The picture that a non-empty entry names. A plain entry is read as far as
// its picture format takes (pictureReadBytes) and decoded by the format its
// name, or for an unknown extension its content, shows (decodePicture). An
// inner entry gives the picture inside its tape, snapshot or archive
// (readInnerPicture). A container entry gives the screen in its slice (at
// most a screen's size; an offset past the end reads nothing). A plain file
// that is missing under its exact name is looked for in its folder ignoring
// letter case, since listed names are normalised: first among names, when
// that indexes the entry's folder, then (no match there, or the file has
// gone since) by reading the folder. Throws PlatformError with the
// user-visible text.
Picture readEntryPicture(std::string_view entry, const FolderNames* names = nullptr);

}  // namespace pxw
