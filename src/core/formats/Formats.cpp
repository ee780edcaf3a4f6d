#include "core/formats/Formats.h"

#include "core/entry/PathText.h"
#include "core/formats/AttributesOnly.h"
#include "core/formats/BorderMulticolour.h"
#include "core/formats/BorderScreen.h"
#include "core/formats/Bzip2.h"
#include "core/formats/Gigascreen.h"
#include "core/formats/Gzip.h"
#include "core/formats/Hobeta.h"
#include "core/formats/LinearMulticolour.h"
#include "core/formats/MultiArtist.h"
#include "core/formats/MultiArtist8x1.h"
#include "core/formats/Multicolour8x1.h"
#include "core/formats/Multicolour8x2.h"
#include "core/formats/Multicolour8x4.h"
#include "core/formats/SclArchive.h"
#include "core/formats/Snapshot.h"
#include "core/formats/StandardScreen.h"
#include "core/formats/Tape.h"
#include "core/formats/TimexHiColour.h"
#include "core/formats/TimexHiRes.h"
#include "core/formats/TrdImage.h"
#include "core/formats/UlaPlusScreen.h"
#include "core/formats/Zip.h"
#include "core/platform/PlatformError.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace pxw {
namespace {

// Content tests are asked in this order; the standard screen comes last, as
// it is also what a file no test recognises is read as.
const auto kPictureFormats = std::to_array<const PictureFormat*>({
    &kHobetaFormat,
    &kMulticolour8x1Format,
    &kLinearMulticolourFormat,
    &kTimexHiColourFormat,
    &kMulticolour8x2Format,
    &kMulticolour8x4Format,
    &kAttributesOnlyFormat,
    &kUlaPlusFormat,
    &kTimexHiResFormat,
    &kGigascreenFormat,
    &kMultiArtist8x1Format,
    &kMultiArtist8x2Format,
    &kMultiArtist8x4Format,
    &kMultiArtist8x8Format,
    &kBorderScreenFormat,
    &kBorderMulticolourFormat,
    &kStandardScreenFormat,
});

const auto kContainerFormats = std::to_array<const ContainerFormat*>({
    &kTrdImageFormat,
    &kSclArchiveFormat,
    &kTapeFormat,
    &kSnapshotFormat,
    &kZipFormat,
    &kGzipFormat,
    &kBzip2Format,
});

// Recognition by content, for a file whose extension does not decide what
// it is (an unknown extension, or a picture extension of rows of exact sizes
// that the file's size is none of) and for the pictures inside containers.
// It is one walk over this order, and the first row that holds wins:
//   1. containers a signature proves: ZIP, gzip and bzip2 by their magic,
//      an SCL archive by its own, a TR-DOS image by its information sector;
//   2. kPicturesInOrder: every picture row in kPictureFormats' order, by its
//      content test (a Hobeta header, a MultiArtist header) or, for rows
//      recognisedBySize, by the exact size (the standard screen's row holds
//      for exactly a screen's bytes);
//   3. containers only a whole header the library then reads proves: tapes,
//      then snapshots, asked after the pictures so that a picture file is
//      never taken for one.
// Bytes nothing holds for are read as the standard screen (a picture).
// Pictures inside containers walk only step 2.
constexpr const ContainerFormat* kPicturesInOrder = nullptr;

const auto kRecognitionOrder = std::to_array<const ContainerFormat*>({
    &kZipFormat,
    &kGzipFormat,
    &kBzip2Format,
    &kSclArchiveFormat,
    &kTrdImageFormat,
    kPicturesInOrder,
    &kTapeFormat,
    &kSnapshotFormat,
});

// The row of rows whose extensions hold fileName's (any letter case), or null.
template <class Row>
const Row* byExtension(std::span<const Row* const> rows, std::string_view fileName)
{
    const std::string_view ext = extensionOf(fileName);
    if (ext.empty())
        return nullptr;
    for (const Row* row : rows) {
        if (std::any_of(row->extensions.begin(), row->extensions.end(),
                        [ext](std::string_view e) { return equalIgnoringCase(ext, e); }))
            return row;
    }
    return nullptr;
}

bool hasExtension(const PictureFormat& row, std::string_view ext)
{
    return std::any_of(row.extensions.begin(), row.extensions.end(),
                       [ext](std::string_view e) { return equalIgnoringCase(ext, e); });
}

// A row recognised without its extension: by its content test or its size.
bool recognisesContent(const PictureFormat& row, std::span<const std::uint8_t> bytes)
{
    return (row.recognises != nullptr && row.recognises(bytes)) ||
           (row.recognisedBySize && bytes.size() == row.exactBytes);
}

// What the walk of kRecognitionOrder finds first: a container, a picture
// row, or neither. withContainers false walks the picture rows only.
struct Recognised {
    const ContainerFormat* container = nullptr;
    const PictureFormat* picture = nullptr;
};

Recognised recognise(std::string_view fileName, std::span<const std::uint8_t> bytes, bool withContainers)
{
    for (const ContainerFormat* c : kRecognitionOrder) {
        if (c == kPicturesInOrder) {
            for (const PictureFormat* f : kPictureFormats) {
                if (recognisesContent(*f, bytes))
                    return {nullptr, f};
            }
        } else if (withContainers && c->recognises(fileName, bytes)) {
            return {c, nullptr};
        }
    }
    return {};
}

// The most bytes a file of a row like byName (or of any row, for null) is
// decoded from.
std::size_t mostFileBytes(const PictureFormat* byName, std::string_view ext)
{
    std::size_t most = 0;
    for (const PictureFormat* f : kPictureFormats) {
        if (byName == nullptr || hasExtension(*f, ext) || (byName == &kStandardScreenFormat && f->recognisedBySize))
            most = std::max(most, f->fileBytes);
    }
    return most;
}

// Whether format is a row of fileName's extension taking files of size bytes.
bool takesNamedFileOfSize(const PictureFormat& format, std::string_view fileName, std::uint64_t size)
{
    return format.exactBytes == size && hasExtension(format, extensionOf(fileName));
}

// "NAME is not a multicolour picture: 12000 bytes, expected 12288" (or
// "9216 or 7680" where rows share the extension).
PlatformError wrongSize(std::string_view fileName, const PictureFormat& byName, std::uint64_t fileSize)
{
    // A row of the file's size whose header test fails: "NAME is not a
    // MultiArtist picture: its header is not that of a 18688-byte one".
    for (const PictureFormat* f : kPictureFormats) {
        if (takesNamedFileOfSize(*f, fileName, fileSize))
            return PlatformError(std::string(fileName) + " is not " + std::string(f->kind) +
                                 ": its header is not that of a " + std::to_string(fileSize) + "-byte one");
    }
    std::string expected;
    for (const PictureFormat* f : kPictureFormats) {
        if (hasExtension(*f, extensionOf(fileName)))
            expected.append(expected.empty() ? "" : " or ").append(std::to_string(f->exactBytes));
    }
    return PlatformError(std::string(fileName) + " is not " + std::string(byName.kind) + ": " +
                         std::to_string(fileSize) + " bytes, expected " + expected);
}

}  // namespace

std::span<const PictureFormat* const> pictureFormats() { return kPictureFormats; }

std::span<const ContainerFormat* const> containerFormats() { return kContainerFormats; }

const PictureFormat& standardScreenFormat() { return kStandardScreenFormat; }

const PictureFormat* pictureFormatByExtension(std::string_view fileName)
{
    return byExtension<PictureFormat>(kPictureFormats, fileName);
}

const ContainerFormat* containerFormatByExtension(std::string_view fileName)
{
    return byExtension<ContainerFormat>(kContainerFormats, fileName);
}

const ContainerFormat& containerFormatOfStep(InnerStep::Kind kind)
{
    for (const ContainerFormat* f : kContainerFormats) {
        if (f->step == kind)
            return *f;
    }
    // Every step kind is some row's; a new kind without one is a programming error.
    std::abort();
}

const ContainerFormat* containerFormatOf(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return containerFormatOf(fileName, bytes, bytes.size());
}

const ContainerFormat* containerFormatOf(std::string_view fileName, std::span<const std::uint8_t> bytes,
                                         std::uint64_t fileSize)
{
    if (const ContainerFormat* byName = containerFormatByExtension(fileName))
        return byName;
    if (extensionDecides(fileName, fileSize))
        return nullptr;  // a picture format's extension
    return recognise(fileName, bytes, true).container;
}

std::string openDialogPatterns()
{
    std::string out;
    const auto add = [&out](std::span<const std::string_view> extensions) {
        for (const std::string_view e : extensions)
            out.append(out.empty() ? "*" : ";*").append(e);
    };
    for (const PictureFormat* f : kPictureFormats) {
        // Rows that share an extension (told apart by size) name it once.
        if (!f->extensions.empty() && pictureFormatByExtension(f->extensions.front()) == f)
            add(f->extensions);
    }
    for (const ContainerFormat* f : kContainerFormats)
        add(f->extensions);
    return out;
}

bool hasKnownExtension(std::string_view fileName)
{
    return pictureFormatByExtension(fileName) != nullptr || containerFormatByExtension(fileName) != nullptr;
}

bool extensionDecides(std::string_view fileName, std::uint64_t fileSize)
{
    const PictureFormat* byName = pictureFormatByExtension(fileName);
    if (byName == nullptr || byName->exactBytes == 0)
        return hasKnownExtension(fileName);
    return std::any_of(kPictureFormats.begin(), kPictureFormats.end(),
                       [&](const PictureFormat* f) { return takesNamedFileOfSize(*f, fileName, fileSize); });
}

const PictureFormat* pictureFormatOf(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    const PictureFormat* byName = pictureFormatByExtension(fileName);
    if (byName != nullptr && byName->exactBytes != 0) {
        for (const PictureFormat* f : kPictureFormats) {
            // A row with a content test (a header) takes only files it holds for.
            if (takesNamedFileOfSize(*f, fileName, bytes.size()) && (f->recognises == nullptr || f->recognises(bytes)))
                return f;
        }
        return nullptr;
    }
    if (byName == &kStandardScreenFormat) {
        for (const PictureFormat* f : kPictureFormats) {
            if (f->recognisedBySize && f->exactBytes == bytes.size())
                return f;
        }
    }
    if (byName != nullptr)
        return byName;
    if (!hasKnownExtension(fileName))
        return &unnamedPictureFormat(bytes);
    return &kStandardScreenFormat;
}

const PictureFormat& unnamedPictureFormat(std::span<const std::uint8_t> bytes)
{
    const PictureFormat* format = recognise({}, bytes, false).picture;
    return format != nullptr ? *format : kStandardScreenFormat;
}

Picture decodeUnnamedPicture(std::span<const std::uint8_t> bytes)
{
    const PictureFormat& format = unnamedPictureFormat(bytes);
    return format.decode(bytes.first(std::min(bytes.size(), format.fileBytes)));
}

bool isLargePictureSize(std::uint64_t size)
{
    return size > kStandardScreenFormat.fileBytes &&
           std::any_of(kPictureFormats.begin(), kPictureFormats.end(),
                       [size](const PictureFormat* f) { return f->exactBytes == size; });
}

bool isRecognisedPicture(std::span<const std::uint8_t> bytes) { return recognise({}, bytes, false).picture != nullptr; }

std::size_t pictureReadBytes(std::string_view fileName)
{
    const PictureFormat* byName = pictureFormatByExtension(fileName);
    if (byName != nullptr && byName->exactBytes == 0 && byName != &kStandardScreenFormat)
        return byName->fileBytes;
    if (byName == nullptr && hasKnownExtension(fileName))
        return kStandardScreenFormat.fileBytes;
    // One byte more than any size that decides, so that a longer file is
    // seen to be longer.
    return mostFileBytes(byName, extensionOf(fileName)) + 1;
}

Picture decodePicture(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return decodePicture(fileName, bytes, bytes.size());
}

Picture decodePicture(std::string_view fileName, std::span<const std::uint8_t> bytes, std::uint64_t fileSize)
{
    const PictureFormat* format = pictureFormatOf(fileName, bytes);
    if (format == nullptr)
        throw wrongSize(fileName, *pictureFormatByExtension(fileName), fileSize);
    return format->decode(bytes.first(std::min(bytes.size(), format->fileBytes)));
}

}  // namespace pxw
