/*
 * Lists and opens the files catalogued in TR-DOS disk images and SCL archives. Listing first
 * checks that the image is long enough for its catalogue or header. It then turns each catalogued
 * DiskFile into an item whose step carries the file's byte offset as its number, along with its
 * size. Opening and placing read that step back, either slicing the image or printing the offset.
 * The two rows share opening and placing and differ only in their content tests and catalogue
 * readers.
 */
#include "core/formats/DiskImages.h"

#include "core/platform/PlatformError.h"
#include "core/sources/Catalogues.h"

#include <algorithm>
#include <array>

namespace pxw {
namespace {

constexpr std::array<std::string_view, 1> kTrdExtensions{".trd"};
constexpr std::array<std::string_view, 1> kSclExtensions{".scl"};

// TR-DOS disk information sector (sector 8 of track 0): byte 0xE3 the disk
// type (0x16..0x19), byte 0xE7 the TR-DOS identifier 0x10.
constexpr std::size_t kTrdInfoSector = 8 * 256;
// The information sector starts at byte 2048, so the disk type is read at 2275 and the identifier
// at 2279.
constexpr std::size_t kTrdDiskTypeAt = kTrdInfoSector + 0xE3;
constexpr std::size_t kTrdIdAt = kTrdInfoSector + 0xE7;
constexpr std::uint8_t kTrdId = 0x10;
constexpr std::string_view kSclSignature = "SINCLAIR";

std::vector<ContainerItem> itemsOf(const std::vector<DiskFile>& files)
{
    std::vector<ContainerItem> out;
    out.reserve(files.size());
    for (const DiskFile& f : files)
        out.push_back({{InnerStep::Kind::DiskFile, f.offset, f.size, printableLabel(f.name)}, false, f.name});
    return out;
}

std::vector<ContainerItem> listTrd(std::string_view, std::span<const std::uint8_t> bytes)
{
    // An image too short for the catalogue is refused before trdCatalogue reads it.
    if (bytes.size() < kTrdCatalogueBytes)
        throw PlatformError::readBeyondEndOfFile();
    return itemsOf(trdCatalogue(bytes));
}

std::vector<ContainerItem> listScl(std::string_view, std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kSclHeaderBytes)
        throw PlatformError::readBeyondEndOfFile();
    return itemsOf(sclCatalogue(bytes));
}

// A disk file's bytes: size bytes at offset, cut at the end of the image; an
// offset at or past the end reads nothing.
OpenedItem openDiskFile(std::string_view, std::span<const std::uint8_t> bytes, const InnerStep& step)
{
    // This also keeps bytes.size() - from below from wrapping round.
    if (step.number >= bytes.size())
        return {};
    const auto from = static_cast<std::size_t>(step.number);
    // Offset 1000 and size 500 in a 1200-byte image give 200 bytes.
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(step.size, bytes.size() - from));
    return {
        {bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(from + size)},
        {}};
}

// The place is the disk file's byte offset in decimal.
std::string diskFilePlace(const InnerStep& step) { return std::to_string(step.number); }

bool recognisesTrd(std::string_view, std::span<const std::uint8_t> bytes) { return looksLikeTrd(bytes); }
bool recognisesScl(std::string_view, std::span<const std::uint8_t> bytes) { return looksLikeScl(bytes); }

}  // namespace

bool looksLikeTrd(std::span<const std::uint8_t> bytes)
{
    // A size above kTrdIdAt keeps both reads in range, since the disk-type byte lies before the
    // identifier.
    return bytes.size() >= kTrdCatalogueBytes && bytes.size() > kTrdIdAt && bytes[kTrdIdAt] == kTrdId &&
           bytes[kTrdDiskTypeAt] >= 0x16 && bytes[kTrdDiskTypeAt] <= 0x19;
}

bool looksLikeScl(std::span<const std::uint8_t> bytes)
{
    // At least one byte must follow the signature, so eight bytes of just the signature are not
    // taken.
    return bytes.size() > kSclSignature.size() && std::equal(kSclSignature.begin(), kSclSignature.end(), bytes.begin());
}

const ContainerFormat kTrdImageFormat{"TR-DOS disk image",
                                      kTrdExtensions,
                                      "application/x-trd-disk-image",
                                      InnerStep::Kind::DiskFile,
                                      false,
                                      false,
                                      recognisesTrd,
                                      listTrd,
                                      openDiskFile,
                                      diskFilePlace};
const ContainerFormat kSclArchiveFormat{"SCL archive",
                                        kSclExtensions,
                                        "application/x-scl-archive",
                                        InnerStep::Kind::DiskFile,
                                        false,
                                        false,
                                        recognisesScl,
                                        listScl,
                                        openDiskFile,
                                        diskFilePlace};

}  // namespace pxw
