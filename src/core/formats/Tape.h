// Tape images (.tap, .tzx, .pzx), read through libspectrum (see
// TapeSnapshot.h): their screens are data blocks of a screen's size.
#pragma once

#include "core/formats/Formats.h"

namespace pxw {

extern const ContainerFormat kTapeFormat;

}  // namespace pxw
