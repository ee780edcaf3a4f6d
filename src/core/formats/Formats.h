// The format table: every kind of file Pixwell reads is one row here. A
// picture format decodes bytes into a picture; a container format holds
// other files or pictures (disk images, tapes, snapshots, archives,
// compressed files) and is listed by the sources code through its kind.
// Recognition asks this table: a known extension decides, else the content
// tests in the table's order (pictures before the tape and snapshot
// library's guess), else the standard screen.
#pragma once

#include "core/picture/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace pxw {

struct PictureFormat {
    std::string_view name;
    std::span<const std::string_view> extensions;             // lower case, with the dot
    std::size_t fileBytes;                                    // the most bytes of a file the picture is decoded from
    bool (*recognises)(std::span<const std::uint8_t> bytes);  // by content; null: only by extension
    Picture (*decode)(std::span<const std::uint8_t> bytes);
};

enum class ContainerKind { TrdImage, SclArchive, Tape, Snapshot, ZipArchive, Gzip, Bzip2 };

struct ContainerFormat {
    std::string_view name;
    std::span<const std::string_view> extensions;  // lower case, with the dot
    ContainerKind kind;
    // By content; null: the tape and snapshot test, which needs the file's
    // name and bytes together (identifySpectrumImage), is asked last.
    bool (*recognises)(std::span<const std::uint8_t> bytes);
};

// The rows, in the order content tests are asked.
std::span<const PictureFormat> pictureFormats();
std::span<const ContainerFormat> containerFormats();

// The standard screen's row: what a file no test recognises is read as.
const PictureFormat& standardScreenFormat();

// The row whose extension a file name has (any letter case), or null.
const PictureFormat* pictureFormatByExtension(std::string_view fileName);
const ContainerFormat* containerFormatByExtension(std::string_view fileName);

// True when the file name's extension is one of the table's.
bool hasKnownExtension(std::string_view fileName);

// The picture format of a file read as a picture: by its extension when that
// is a picture format's, else (an unknown extension) the first whose content
// test holds, else the standard screen.
const PictureFormat& pictureFormatOf(std::string_view fileName, std::span<const std::uint8_t> bytes);

// True when a picture format's content test holds for bytes (for a file of
// unknown extension: a Hobeta header, or exactly a screen's size).
bool isRecognisedPicture(std::span<const std::uint8_t> bytes);

// How many bytes of a file named fileName are read to decode its picture:
// its format's, or for an unknown extension the most any format takes.
std::size_t pictureReadBytes(std::string_view fileName);

// The picture of a file named fileName whose bytes (at least
// pictureReadBytes of them, when it has that many) are given.
Picture decodePicture(std::string_view fileName, std::span<const std::uint8_t> bytes);

}  // namespace pxw
