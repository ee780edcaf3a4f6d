// Tape images (.tap, .tzx, .pzx), read through libspectrum (see
// TapeSnapshot.h): their screens are data blocks of a screen's size.
#pragma once

#include "core/formats/Formats.h"
#include "core/sources/TapeSnapshot.h"

#include <string_view>
#include <vector>

namespace pxw {

extern const ContainerFormat kTapeFormat;

// The items of a tape whose screens were listed (kTapeFormat's list, from a
// listing already read). A tape damaged past its first blocks lists their
// screens and warns of the rest; one without a screen before the damage
// fails with it.
std::vector<ContainerItem> tapeItems(std::string_view fileName, const TapeListing& listing);

}  // namespace pxw
