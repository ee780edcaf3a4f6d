// Reading the picture an entry names, and the parts of a path. An entry is
// a plain file path or the text of an InnerEntry (EntryText.h).
#pragma once

#include "core/entry/PathText.h"  // the parts of a path
#include "core/picture/Picture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pxw {

class FolderNames;

// The picture that a non-empty entry names. A plain entry is read as far as
// its picture format takes (pictureReadBytes) and decoded by the format its
// name, or for an unknown extension its content, shows (decodePicture). An
// inner entry gives the picture inside its tape, snapshot or archive
// (readInnerPicture). A disk entry gives the picture in its slice (at most
// a disk file's picture size; an offset past the end reads nothing). A plain file
// that is missing under its exact name is looked for in its folder ignoring
// letter case, since listed names are normalised: first among names, when
// that indexes the entry's folder, then (no match there, or the file has
// gone since) by reading the folder. Throws PlatformError with the
// user-visible text.
Picture readEntryPicture(std::string_view entry, const FolderNames* names = nullptr);

}  // namespace pxw
