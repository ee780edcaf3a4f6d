/*
 * Recognises and decodes Hobeta files, which hold a 17-byte header and then a picture. There are
 * two header tests: a loose one that only range-checks the first 9 bytes, and a strict one that
 * also checks the stored checksum. Content recognition uses the strict test, while decodeHobeta
 * strips the header whenever the loose test passes. decodeHobeta then reads the length field and
 * either passes a longer body to decodeUnnamedPicture or decodes a standard screen.
 */
#include "core/formats/Hobeta.h"

#include "core/formats/StandardScreen.h"

#include <algorithm>
#include <array>

namespace pxw {
namespace {

constexpr auto kExtensions = std::to_array<std::string_view>({".$c", ".$c!"});
constexpr std::size_t kLengthAt = 11;
constexpr std::size_t kChecksumAt = 15;
constexpr unsigned kChecksumBase = 105;
constexpr std::uint8_t kLowestHeaderByte = 31;
constexpr std::uint8_t kHighestHeaderByte = 128;

}  // namespace

bool hasHobetaHeader(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= kHobetaTestedBytes &&
           std::all_of(bytes.begin(), bytes.begin() + kHobetaTestedBytes,
                       [](std::uint8_t b) { return b >= kLowestHeaderByte && b <= kHighestHeaderByte; });
}

bool hasValidHobetaHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHobetaHeaderBytes)
        return false;
    unsigned sum = 0;
    // Example: if bytes 0..14 sum to 1000, the checksum is (257000 + 105) & 0xFFFF = 257105 -
    // 196608 = 60497.
    for (std::size_t i = 0; i < kChecksumAt; ++i)
        sum += bytes[i];
    const unsigned checksum = (sum * 257 + kChecksumBase) & 0xFFFF;
    // The stored word is little-endian: byte 15 is the low byte and byte 16 the high byte.
    const unsigned stored = bytes[kChecksumAt] | unsigned{bytes[kChecksumAt + 1]} << 8;
    return checksum == stored && hasHobetaHeader(bytes);
}

Picture decodeHobeta(std::span<const std::uint8_t> bytes)
{
    const bool headed = hasHobetaHeader(bytes);
    // The min keeps subspan in range for a file shorter than the header, which leaves an empty
    // content span.
    const std::span<const std::uint8_t> content =
        headed ? bytes.subspan(std::min(bytes.size(), kHobetaHeaderBytes)) : bytes;
    // The length field lies past the bytes the header test looks at: a file
    // cut before it declares nothing.
    const std::size_t declared =
        headed && bytes.size() > kLengthAt + 1 ? bytes[kLengthAt] | std::size_t{bytes[kLengthAt + 1]} << 8 : 0;
    // Only a declared length above 6912 takes this branch. Example: a declared length of 7680
    // passes content.first(7680), or the whole body if it is shorter, and adds the 17 header bytes
    // to sourceBytes.
    if (declared > kScreenBytes) {
        // A file longer than a screen holds the picture its length selects.
        Picture picture = decodeUnnamedPicture(content.first(std::min(content.size(), declared)));
        picture.sourceBytes += kHobetaHeaderBytes;
        return picture;
    }
    Picture picture = decodeStandardScreen(content);
    // The whole file size, header included, is compared with 6912, so a headed 6912-byte file has
    // colour even though only 6895 bytes follow its header.
    picture.hasColour = bytes.size() >= kScreenBytes;
    // sourceBytes is capped at 6929, the header plus one screen, whether or not a header was
    // found.
    picture.sourceBytes = std::min(bytes.size(), kHobetaHeaderBytes + kScreenBytes);
    return picture;
}

std::size_t hobetaFileBytes() { return kHobetaHeaderBytes + kLargestPictureBytes; }

// anySize is set and fileBytes is the header plus the largest picture, while recognition demands a
// valid checksum.
const PictureFormat kHobetaFormat{
    .name = "Hobeta file",
    .extensions = kExtensions,
    .mimeType = "image/x-zx-spectrum-hobeta",
    .fileBytes = kHobetaHeaderBytes + kLargestPictureBytes,
    .anySize = true,
    .recognises = hasValidHobetaHeader,
    .decode = decodeHobeta,
};

}  // namespace pxw
