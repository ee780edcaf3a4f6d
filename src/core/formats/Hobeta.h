// Hobeta files (.$c, .$c!): a file of a TR-DOS disk with a 17-byte header,
// here a picture: a standard screen, or when its length field says more than
// a screen's size, the picture of that many bytes of unknown extension.
//
// Header: name 8, type 1, start 2, length 2, size 2, then a checksum word at
// byte 15: 257 times the sum of bytes 0..14, plus 105 (0 + 1 + ... + 14).
#pragma once

#include "core/formats/Formats.h"
#include "core/picture/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace pxw {

inline constexpr std::size_t kHobetaHeaderBytes = 17;
inline constexpr std::size_t kHobetaTestedBytes = 9;  // name and type fields

// True when bytes start with a Hobeta header whose checksum holds: how a
// Hobeta file is recognised by content.
bool hasValidHobetaHeader(std::span<const std::uint8_t> bytes);

// True when the first 9 bytes all lie in 31..128, so that a file of a
// Hobeta extension starts with a header (its checksum is not asked).
bool hasHobetaHeader(std::span<const std::uint8_t> bytes);

// The picture of a Hobeta file: the screen after its header (the bytes are
// shown as they are when they do not start with one). It has colour when the
// file holds at least a screen's size, header included. When the header's
// length is more than a screen's, that many bytes after it (or those there
// are) are read by unnamedPictureFormat's row instead.
Picture decodeHobeta(std::span<const std::uint8_t> bytes);

// The most bytes of a Hobeta file a picture is read from.
std::size_t hobetaFileBytes();

extern const PictureFormat kHobetaFormat;

}  // namespace pxw
