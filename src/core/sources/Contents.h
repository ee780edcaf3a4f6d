// What a file holds: recognising it through the format table, listing the
// entries of the screens inside tapes, snapshots, ZIP archives and
// compressed files, and reading the picture such an entry names.
#pragma once

#include "core/formats/Formats.h"
#include "core/picture/Picture.h"
#include "core/entry/EntryText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pxw {

// How many bytes of a file containerFormatOf needs to judge it (a tape or
// snapshot is judged whole, up to the tape limit).
std::size_t recognitionBytes();

// What tells one state of a file on disk from another: its identity
// (device, inode), size, modification and change times.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at path, or nothing when it cannot be looked at.
std::optional<FileStamp> fileStamp(const std::string& path);

// A file as opening it finds it: its container format (null for a picture
// file) and, when its content had to be read to tell, the bytes read, which
// are the whole file when wholeFile is set, and the file's stamp before they
// were read. Recognising reads the file at most once, and listing it then
// reads it no more.
struct RecognisedFile {
    const ContainerFormat* format = nullptr;
    std::vector<std::uint8_t> bytes;
    bool wholeFile = false;
    std::optional<FileStamp> stamp;
};

// Recognises the file at path: by its extension without reading it, else by
// its first recognitionBytes() bytes. A file that cannot be read is a
// picture file (loading it reports why).
RecognisedFile recogniseFile(const std::string& path);

// True for the formats listed as inner entries (tape, snapshot, ZIP, gzip,
// bzip2); disk images and SCL archives list their files as disk entries.
bool holdsInnerEntries(const ContainerFormat& format);

// The entries of the screens inside the file at path, which is of format
// (one that holds inner entries), in the file's order. A ZIP is read member
// by member; a member that is not understood lists nothing, and one that a
// known extension or its content makes a container but that cannot be read
// lists nothing and is a listing warning (ListingWarnings). A ZIP
// of more members than zipMemberLimit() lists its first ones and warns
// (ListingWarnings) "PATH: only the first N of its M members are read (...)". Throws PlatformError when the file itself cannot be read or is damaged.
// A ZIP opened here is held open for reading its entries.
std::vector<std::string> listInnerEntries(const std::string& path, const ContainerFormat& format);

// As listInnerEntries, for a file recognising read whole: its bytes are
// listed, then kept for reading its entries (as the last container read),
// unless the file has changed since they were read.
std::vector<std::string> listRecognisedFile(const std::string& path, RecognisedFile file);

// As listInnerEntries, for a file whose bytes are given.
std::vector<std::string> listInnerEntriesOfBytes(const std::string& path, const ContainerFormat& format,
                                                 std::span<const std::uint8_t> bytes);

// The bytes of the whole file at path, at most kUnpackedByteLimit of them:
// "Cannot read NAME: larger than the limit of 64 MB" beyond that.
std::vector<std::uint8_t> readWholeFile(const std::string& path);

// The picture inner names: a picture file's as its format decodes it, a tape
// block's, snapshot's or disk file's screen. Reads only the ZIP member the
// entry names, from the archive held open since it was last listed or read
// when the file has not changed since. Throws PlatformError with the
// user-visible text.
Picture readInnerPicture(const InnerEntry& inner);

// As readInnerPicture, with the bytes of the file at inner.path given.
Picture readInnerPictureOfBytes(const InnerEntry& inner, std::span<const std::uint8_t> bytes);

}  // namespace pxw
