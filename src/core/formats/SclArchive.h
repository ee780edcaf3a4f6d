// SCL archives (.scl): TR-DOS files one after another behind a header that
// lists them; the files of a screen's size or less, each a picture (see
// Catalogues.h for the layout).
#pragma once

#include "core/formats/Formats.h"

namespace pxw {

// True when bytes start with the SCL signature "SINCLAIR".
bool looksLikeScl(std::span<const std::uint8_t> bytes);

extern const ContainerFormat kSclArchiveFormat;

}  // namespace pxw
