#include "core/formats/Formats.h"

#include "core/formats/Bzip2.h"
#include "core/formats/Gzip.h"
#include "core/formats/Hobeta.h"
#include "core/formats/SclArchive.h"
#include "core/formats/Snapshot.h"
#include "core/formats/StandardScreen.h"
#include "core/formats/Tape.h"
#include "core/formats/TrdImage.h"
#include "core/formats/Zip.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace pxw {
namespace {

// Content tests are asked in this order; the standard screen comes last, as
// it is also what a file no test recognises is read as.
const std::array<const PictureFormat*, 2> kPictureFormats{
    &kHobetaFormat,
    &kStandardScreenFormat,
};

const std::array<const ContainerFormat*, 7> kContainerFormats{
    &kTrdImageFormat, &kSclArchiveFormat, &kTapeFormat, &kSnapshotFormat, &kZipFormat, &kGzipFormat, &kBzip2Format,
};

// The order content tests are asked in (see containerFormatOf): signatures
// first, the TR-DOS information sector after them.
const std::array<const ContainerFormat*, 7> kContentTestOrder{
    &kZipFormat, &kGzipFormat, &kBzip2Format, &kSclArchiveFormat, &kTrdImageFormat, &kTapeFormat, &kSnapshotFormat,
};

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
    if (const ContainerFormat* byName = containerFormatByExtension(fileName))
        return byName;
    if (hasKnownExtension(fileName))
        return nullptr;  // a picture format's extension
    for (const ContainerFormat* f : kContentTestOrder) {
        if (!f->testedAfterPictures && f->recognises(fileName, bytes))
            return f;
    }
    if (isRecognisedPicture(bytes))
        return nullptr;
    for (const ContainerFormat* f : kContentTestOrder) {
        if (f->testedAfterPictures && f->recognises(fileName, bytes))
            return f;
    }
    return nullptr;
}

std::string openDialogPatterns()
{
    std::string out;
    const auto add = [&out](std::span<const std::string_view> extensions) {
        for (const std::string_view e : extensions)
            out.append(out.empty() ? "*" : ";*").append(e);
    };
    for (const PictureFormat* f : kPictureFormats)
        add(f->extensions);
    for (const ContainerFormat* f : kContainerFormats)
        add(f->extensions);
    return out;
}

bool hasKnownExtension(std::string_view fileName)
{
    return pictureFormatByExtension(fileName) != nullptr || containerFormatByExtension(fileName) != nullptr;
}

const PictureFormat& pictureFormatOf(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    if (const PictureFormat* byName = pictureFormatByExtension(fileName))
        return *byName;
    if (!hasKnownExtension(fileName)) {
        for (const PictureFormat* f : pictureFormats()) {
            if (f->recognises != nullptr && f->recognises(bytes))
                return *f;
        }
    }
    return standardScreenFormat();
}

bool isRecognisedPicture(std::span<const std::uint8_t> bytes)
{
    return std::any_of(pictureFormats().begin(), pictureFormats().end(),
                       [&](const PictureFormat* f) { return f->recognises != nullptr && f->recognises(bytes); });
}

std::size_t pictureReadBytes(std::string_view fileName)
{
    if (const PictureFormat* byName = pictureFormatByExtension(fileName))
        return byName->fileBytes;
    if (hasKnownExtension(fileName))
        return standardScreenFormat().fileBytes;
    std::size_t most = 0;
    for (const PictureFormat* f : pictureFormats())
        most = std::max(most, f->fileBytes);
    return most;
}

Picture decodePicture(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    const PictureFormat& format = pictureFormatOf(fileName, bytes);
    return format.decode(bytes.first(std::min(bytes.size(), format.fileBytes)));
}

}  // namespace pxw
