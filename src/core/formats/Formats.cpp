#include "core/formats/Formats.h"

#include "core/formats/Hobeta.h"
#include "core/formats/StandardScreen.h"
#include "core/sources/Archives.h"
#include "core/sources/Catalogues.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"

#include <algorithm>
#include <array>

namespace pxw {
namespace {

constexpr std::array<std::string_view, 2> kScreenExtensions{".scr", ".s"};
constexpr std::array<std::string_view, 2> kHobetaExtensions{".$c", ".$c!"};
constexpr std::array<std::string_view, 1> kTrdExtensions{".trd"};
constexpr std::array<std::string_view, 1> kSclExtensions{".scl"};
constexpr std::array<std::string_view, 3> kTapeExtensions{".tap", ".tzx", ".pzx"};
constexpr std::array<std::string_view, 3> kSnapshotExtensions{".z80", ".sna", ".szx"};
constexpr std::array<std::string_view, 1> kZipExtensions{".zip"};
constexpr std::array<std::string_view, 1> kGzipExtensions{".gz"};
constexpr std::array<std::string_view, 1> kBzip2Extensions{".bz2"};

// TR-DOS disk information sector (sector 8 of track 0): byte 0xE3 the disk
// type (0x16..0x19), byte 0xE7 the TR-DOS identifier 0x10.
constexpr std::size_t kTrdInfoSector = 8 * 256;
constexpr std::size_t kTrdDiskTypeAt = kTrdInfoSector + 0xE3;
constexpr std::size_t kTrdIdAt = kTrdInfoSector + 0xE7;
constexpr std::uint8_t kTrdId = 0x10;
constexpr std::string_view kSclSignature = "SINCLAIR";

bool looksLikeTrd(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= kTrdCatalogueBytes && bytes.size() > kTrdIdAt && bytes[kTrdIdAt] == kTrdId &&
           bytes[kTrdDiskTypeAt] >= 0x16 && bytes[kTrdDiskTypeAt] <= 0x19;
}

bool looksLikeScl(std::span<const std::uint8_t> bytes)
{
    return bytes.size() > kSclSignature.size() && std::equal(kSclSignature.begin(), kSclSignature.end(), bytes.begin());
}

bool hasScreenSize(std::span<const std::uint8_t> bytes) { return bytes.size() == kScreenBytes; }

const std::array<PictureFormat, 2> kPictureFormats{{
    // Content tests are asked in this order; the standard screen comes last,
    // as it is also what a file no test recognises is read as.
    {"Hobeta file", kHobetaExtensions, kHobetaHeaderBytes + kScreenBytes, hasValidHobetaHeader, decodeHobeta},
    {"Spectrum screen", kScreenExtensions, kScreenBytes, hasScreenSize, decodeStandardScreen},
}};

const std::array<ContainerFormat, 7> kContainerFormats{{
    {"ZIP archive", kZipExtensions, ContainerKind::ZipArchive, looksLikeZip},
    {"gzip file", kGzipExtensions, ContainerKind::Gzip, looksLikeGzip},
    {"bzip2 file", kBzip2Extensions, ContainerKind::Bzip2, looksLikeBzip2},
    {"SCL archive", kSclExtensions, ContainerKind::SclArchive, looksLikeScl},
    {"TR-DOS disk image", kTrdExtensions, ContainerKind::TrdImage, looksLikeTrd},
    {"tape image", kTapeExtensions, ContainerKind::Tape, nullptr},
    {"snapshot", kSnapshotExtensions, ContainerKind::Snapshot, nullptr},
}};

template <class Row>
const Row* byExtension(std::span<const Row> rows, std::string_view fileName)
{
    const std::string_view ext = extensionOf(fileName);
    if (ext.empty())
        return nullptr;
    for (const Row& row : rows) {
        for (const std::string_view e : row.extensions) {
            if (equalIgnoringCase(ext, e))
                return &row;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const PictureFormat> pictureFormats() { return kPictureFormats; }

std::span<const ContainerFormat> containerFormats() { return kContainerFormats; }

const PictureFormat& standardScreenFormat() { return kPictureFormats.back(); }

const PictureFormat* pictureFormatByExtension(std::string_view fileName)
{
    return byExtension(pictureFormats(), fileName);
}

const ContainerFormat* containerFormatByExtension(std::string_view fileName)
{
    return byExtension(containerFormats(), fileName);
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
        for (const PictureFormat& f : pictureFormats()) {
            if (f.recognises != nullptr && f.recognises(bytes))
                return f;
        }
    }
    return standardScreenFormat();
}

bool isRecognisedPicture(std::span<const std::uint8_t> bytes)
{
    return std::any_of(pictureFormats().begin(), pictureFormats().end(),
                       [&](const PictureFormat& f) { return f.recognises != nullptr && f.recognises(bytes); });
}

std::size_t pictureReadBytes(std::string_view fileName)
{
    if (const PictureFormat* byName = pictureFormatByExtension(fileName))
        return byName->fileBytes;
    if (hasKnownExtension(fileName))
        return standardScreenFormat().fileBytes;
    std::size_t most = 0;
    for (const PictureFormat& f : pictureFormats())
        most = std::max(most, f.fileBytes);
    return most;
}

Picture decodePicture(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    const PictureFormat& format = pictureFormatOf(fileName, bytes);
    return format.decode(bytes.first(std::min(bytes.size(), format.fileBytes)));
}

}  // namespace pxw
