/*
 * Presents an SCL archive as a container of TR-DOS files. Recognition compares the leading
 * signature. Listing checks the header length and then builds items from sclCatalogue, and opening
 * and placing reuse the disk-file helpers from the TRD code.
 */
#include "core/formats/SclArchive.h"

#include "core/formats/TrdImage.h"
#include "core/platform/PlatformError.h"

#include <algorithm>
#include <array>

namespace pxw {
namespace {

constexpr auto kExtensions = std::to_array<std::string_view>({".scl"});
constexpr std::string_view kSignature = "SINCLAIR";

std::vector<ContainerItem> listScl(std::string_view, std::span<const std::uint8_t> bytes)
{
    // An input too short for the header throws a read-past-end error instead of yielding an empty
    // list.
    if (bytes.size() < kSclHeaderBytes)
        throw PlatformError::readBeyondEndOfFile();
    return diskFileItems(sclCatalogue(bytes, diskFileBytes(), isLargePictureSize));
}

bool recognisesScl(std::string_view, std::span<const std::uint8_t> bytes) { return looksLikeScl(bytes); }

}  // namespace

bool looksLikeScl(std::span<const std::uint8_t> bytes)
{
    // The input must be strictly longer than the 8-byte signature, so a file holding only the
    // signature is not recognised.
    return bytes.size() > kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

const ContainerFormat kSclArchiveFormat{
    .name = "SCL archive",
    .extensions = kExtensions,
    .mimeType = "application/x-scl-archive",
    .step = InnerStep::Kind::DiskFile,
    .recognises = recognisesScl,
    .list = listScl,
    .open = openDiskFile,
    .place = diskFilePlace,
};

}  // namespace pxw
