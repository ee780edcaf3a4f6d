/*
 * Reads TR-DOS disk images. Recognition checks the disk information sector, listing turns the
 * catalogue into disk file steps that carry each file's offset and size, and opening slices those
 * bytes back out of the image. The step helpers are exported so SCL archives can reuse them.
 */
#include "core/formats/TrdImage.h"

#include "core/formats/StandardScreen.h"
#include "core/platform/PlatformError.h"

#include <algorithm>
#include <array>

namespace pxw {
namespace {

constexpr auto kExtensions = std::to_array<std::string_view>({".trd"});

// TR-DOS disk information sector (sector 8 of track 0): byte 0xE3 the disk
// type (0x16..0x19), byte 0xE7 the TR-DOS identifier 0x10.
constexpr std::size_t kInfoSector = 8 * 256;
constexpr std::size_t kDiskTypeAt = kInfoSector + 0xE3;
constexpr std::size_t kIdAt = kInfoSector + 0xE7;
constexpr std::uint8_t kId = 0x10;

std::vector<ContainerItem> listTrd(std::string_view, std::span<const std::uint8_t> bytes)
{
    // An image too short for the catalogue is an error rather than an empty listing.
    if (bytes.size() < kTrdCatalogueBytes)
        throw PlatformError::readBeyondEndOfFile();
    return diskFileItems(trdCatalogue(bytes, diskFileBytes(), isLargePictureSize));
}

bool recognisesTrd(std::string_view, std::span<const std::uint8_t> bytes) { return looksLikeTrd(bytes); }

}  // namespace

bool looksLikeTrd(std::span<const std::uint8_t> bytes)
{
    // The size tests come first so that both byte reads stay inside the image; kDiskTypeAt lies
    // below kIdAt, so the second test covers it too.
    return bytes.size() >= kTrdCatalogueBytes && bytes.size() > kIdAt && bytes[kIdAt] == kId &&
           bytes[kDiskTypeAt] >= 0x16 && bytes[kDiskTypeAt] <= 0x19;
}

std::vector<ContainerItem> diskFileItems(const std::vector<DiskFile>& files)
{
    std::vector<ContainerItem> out;
    out.reserve(files.size());
    for (const DiskFile& f : files)
        out.push_back({{InnerStep::Kind::DiskFile, f.offset, f.size, spectrumLabel(f.name)}, false, f.name});
    return out;
}

OpenedItem openDiskFile(std::string_view, std::span<const std::uint8_t> bytes, const InnerStep& step)
{
    if (step.number >= bytes.size())
        return {};
    const auto from = static_cast<std::size_t>(step.number);
    // The length is cut at the image's end: an offset of 900 and a size of 6912 in a 1000-byte
    // image yield 100 bytes. The min is taken in 64 bits before narrowing.
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(step.size, bytes.size() - from));
    return {
        {bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(from + size)},
        {}};
}

std::uint64_t diskFileBytes() { return standardScreenFormat().fileBytes; }

// Judged from the stored size alone: a file of at least the pixel bytes but under kScreenBytes is
// a picture without colour.
bool diskFileHoldsPicture(const InnerStep& step) { return step.size >= kPixelBytes; }

bool diskFileHasColour(const InnerStep& step) { return step.size >= kScreenBytes; }

std::string diskFilePlace(const InnerStep& step) { return std::to_string(step.number); }

const ContainerFormat kTrdImageFormat{
    .name = "TR-DOS disk image",
    .extensions = kExtensions,
    .mimeType = "application/x-trd-disk-image",
    .step = InnerStep::Kind::DiskFile,
    .recognises = recognisesTrd,
    .list = listTrd,
    .open = openDiskFile,
    .place = diskFilePlace,
};

}  // namespace pxw
