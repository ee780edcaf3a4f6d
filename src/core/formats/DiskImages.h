// TR-DOS disk images (.trd) and SCL archives (.scl): the catalogued files of
// a screen's size or less, each a picture. See Catalogues.h for the layouts.
#pragma once

#include "core/formats/Formats.h"

namespace pxw {

// True when bytes hold a TR-DOS disk information sector (disk type 0x16..0x19
// and the TR-DOS identifier 0x10).
bool looksLikeTrd(std::span<const std::uint8_t> bytes);

// True when bytes start with the SCL signature "SINCLAIR".
bool looksLikeScl(std::span<const std::uint8_t> bytes);

extern const ContainerFormat kTrdImageFormat;
extern const ContainerFormat kSclArchiveFormat;

}  // namespace pxw
