// TR-DOS disk images (.trd): the catalogued files of a screen's size or
// less, and larger ones of a picture row's exact length, each a picture read
// by unnamedPictureFormat's row (see Catalogues.h for the layout). SCL archives hold
// TR-DOS files too and share the disk file steps defined here.
#pragma once

#include "core/formats/Formats.h"
#include "core/sources/Catalogues.h"

namespace pxw {

// True when bytes hold a TR-DOS disk information sector (disk type 0x16..0x19
// and the TR-DOS identifier 0x10).
bool looksLikeTrd(std::span<const std::uint8_t> bytes);

// The items of catalogued disk files: a disk file step each, labelled with
// the stored name made printable.
std::vector<ContainerItem> diskFileItems(const std::vector<DiskFile>& files);

// A disk file's bytes: size bytes at offset, cut at the end of the image; an
// offset at or past the end reads nothing.
OpenedItem openDiskFile(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep& step);

// The largest disk file listed whatever its length: a standard screen's
// size (larger ones are listed by isLargePictureSize).
std::uint64_t diskFileBytes();

// Whether a disk file of the step's size holds a picture (at least its
// pixels), and whether that picture has colour; told without reading it.
bool diskFileHoldsPicture(const InnerStep& step);
bool diskFileHasColour(const InnerStep& step);

// A disk file's place for --list: its offset.
std::string diskFilePlace(const InnerStep& step);

extern const ContainerFormat kTrdImageFormat;

}  // namespace pxw
