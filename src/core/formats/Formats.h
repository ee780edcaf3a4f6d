// The format table: every kind of file Pixwell reads is one row here. A
// picture format decodes bytes into a picture; a container format holds
// other files or pictures (disk images, tapes, snapshots, archives,
// compressed files) and is listed by the sources code through its kind.
// Recognition asks this table: a known extension decides, else the content
// tests in the table's order (pictures before the tape and snapshot
// library's guess), else the standard screen.
#pragma once

#include "core/entry/EntryText.h"
#include "core/picture/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

// A row is written with designated initialisers, naming only what it has:
//   {.name = "Gigascreen picture", .extensions = kExtensions,
//    .mimeType = "image/x-zx-spectrum-gigascreen", .fileBytes = kGigascreenBytes,
//    .decode = decode, .kind = "a gigascreen picture"}
// Its size is written once: a row takes files of exactly fileBytes unless it
// says anySize.
struct PictureFormat {
    std::string_view name;
    std::span<const std::string_view> extensions = {};  // lower case, with the dot; none: known by size only
    std::string_view mimeType;                          // what the desktop knows its files as
    std::size_t fileBytes;                              // the most bytes of a file the picture is decoded from
    // True when files of any size are this row's (decoded from their first
    // fileBytes at most); false when every file of it has fileBytes, and a
    // file of its extension and another size is refused (decodePicture).
    bool anySize = false;
    // By content; null: only by extension. For a row of an exact size it is
    // also what a file of its extension must pass (a header), else refused.
    bool (*recognises)(std::span<const std::uint8_t> bytes) = nullptr;
    Picture (*decode)(std::span<const std::uint8_t> bytes);
    // True when a file of exactBytes whose extension is the standard
    // screen's, or says nothing, is this row's.
    bool recognisedBySize = false;
    // What a file of its extension and another size is said not to be:
    // "a multicolour picture".
    std::string_view kind = {};
    // Made from the fields above, never written in a row: the size every
    // file of this row has, 0 for any size.
    std::size_t exactBytes = anySize ? 0 : fileBytes;
};

// One thing a container holds: the step into it (its kind, number, size and
// label) and whether what it reaches is a file, recognised and listed in
// turn by fileName (a ZIP member, a compressed file's content), or a picture
// (a tape block's screen, a snapshot's, a disk file).
struct ContainerItem {
    InnerStep step;
    bool isFile = false;
    std::string fileName;        // a file's own name, or a disk file's stored name as it stands
    std::uint64_t fileSize = 0;  // a file's size as the container's directory declares it (ZIP)
};

// What a step into a container reaches: a file's bytes and name, or a
// picture's bytes.
struct OpenedItem {
    std::vector<std::uint8_t> bytes;
    std::string fileName;
};

// Its rows are written with designated initialisers too.
struct ContainerFormat {
    std::string_view name;
    std::span<const std::string_view> extensions;  // lower case, with the dot
    std::string_view mimeType = {};                // what the desktop knows its files as; "" for none we open
    InnerStep::Kind step;     // the kind of its steps (TR-DOS images and SCL archives share disk files)
    bool holdsFiles = false;  // its items are files (archives, compressed files)
    // Its content test; when it is asked is Formats.cpp's recognition order.
    bool (*recognises)(std::string_view fileName, std::span<const std::uint8_t> bytes);
    // The items in a container's bytes, in stored order. Throws PlatformError
    // with the user's text for a damaged or cut-short container.
    std::vector<ContainerItem> (*list)(std::string_view fileName, std::span<const std::uint8_t> bytes);
    // What step reaches. Throws PlatformError as list does, "File not found"
    // when the step is not there (any more).
    OpenedItem (*open)(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep& step);
    // Where step lies inside the container, as pixwell-convert --list says it.
    std::string (*place)(const InnerStep& step);
};

// The rows: picture formats in the order their content tests are asked,
// container formats in the order the open dialog and the documents name them.
std::span<const PictureFormat* const> pictureFormats();
std::span<const ContainerFormat* const> containerFormats();

// The open dialog's patterns for every extension of the table, pictures
// first: "*.$c;*.$c!;*.scr;*.s;*.trd;...". The first names the extension a
// name typed without one gets.
std::string openDialogPatterns();

// The standard screen's row: what a file no test recognises is read as.
const PictureFormat& standardScreenFormat();

// The row whose extension a file name has (any letter case), or null.
const PictureFormat* pictureFormatByExtension(std::string_view fileName);
const ContainerFormat* containerFormatByExtension(std::string_view fileName);

// The container row whose steps are of kind (the first, for disk files).
const ContainerFormat& containerFormatOfStep(InnerStep::Kind kind);

// The container format of a file, or null for a picture file: by its
// extension when that is known (even when the content says otherwise), else
// by the content tests in the table's order, else a picture file.
// A file of a picture extension whose rows all take exact sizes, of none of
// them (a TR-DOS image named .img, say), is tested by content too: a
// container its content proves wins over the refusal its size would get.
// fileSize is the whole file's size when bytes holds only its start.
const ContainerFormat* containerFormatOf(std::string_view fileName, std::span<const std::uint8_t> bytes);
const ContainerFormat* containerFormatOf(std::string_view fileName, std::span<const std::uint8_t> bytes,
                                         std::uint64_t fileSize);

// True when the file name's extension is one of the table's.
bool hasKnownExtension(std::string_view fileName);
// True when a file's extension alone decides what it is: a known extension,
// except a picture extension of rows of exact sizes that fileSize is none of.
bool extensionDecides(std::string_view fileName, std::uint64_t fileSize);

// The picture format of a file read as a picture, bytes being the whole
// file or at least one byte more than pictureReadBytes names: for an
// extension of rows that take an exact size, the row of the file's size,
// or null when none has it; for the standard screen's extension, a row
// recognised by size when one has the file's size, else the standard
// screen; for another picture format's extension, its row; for an unknown
// extension, the first row whose content test or size holds, else the
// standard screen.
const PictureFormat* pictureFormatOf(std::string_view fileName, std::span<const std::uint8_t> bytes);

// The most bytes a picture row decodes (a MultiArtist 8x2 picture's):
// what a Hobeta file's content or a container's picture file is read up to.
inline constexpr std::size_t kLargestPictureBytes = 18688;

// The row of the picture in bytes of unknown extension, as the pictures
// inside containers are (a disk file, a tape block, a Hobeta file's content,
// a snapshot's screen): the first row whose content test or size holds, in
// the table's order, else the standard screen. A loose file whose extension
// says nothing is read by it too (pictureFormatOf).
const PictureFormat& unnamedPictureFormat(std::span<const std::uint8_t> bytes);

// The picture in bytes of unknown extension, by unnamedPictureFormat's row.
Picture decodeUnnamedPicture(std::span<const std::uint8_t> bytes);

// True when size is larger than a standard screen and some row takes
// exactly that many bytes: a container's file or block of that size is
// listed as a picture (read by unnamedPictureFormat), where otherwise only
// those of a screen's size or less are.
bool isLargePictureSize(std::uint64_t size);

// True when a picture format's content test or size holds for bytes (for a
// file of unknown extension: a Hobeta header, or exactly the size of a
// screen or of a row recognised by size).
bool isRecognisedPicture(std::span<const std::uint8_t> bytes);

// How many bytes of a file named fileName are read to decode its picture:
// its format's, one more where the file's exact size decides (the standard
// screen's extension and those of rows taking an exact size), or for an
// unknown extension one more than the most any format takes.
std::size_t pictureReadBytes(std::string_view fileName);

// The picture of a file named fileName whose bytes (at least
// pictureReadBytes of them, when it has that many) are given; fileSize is
// the whole file's size when bytes holds only its start. Throws
// PlatformError "NAME is not a multicolour picture: 12000 bytes, expected
// 12288" for a file whose extension takes an exact size it does not have,
// or "NAME is not a MultiArtist picture: its header is not that of a
// 18688-byte one" for one of that size whose header is wrong.
Picture decodePicture(std::string_view fileName, std::span<const std::uint8_t> bytes);
Picture decodePicture(std::string_view fileName, std::span<const std::uint8_t> bytes, std::uint64_t fileSize);

}  // namespace pxw
