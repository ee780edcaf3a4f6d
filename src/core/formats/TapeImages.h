// Tape images (.tap, .tzx, .pzx), whose screens are data blocks, and
// snapshots (.z80, .sna, .szx), whose screen is the one the machine showed;
// both read through libspectrum (see TapeSnapshot.h).
#pragma once

#include "core/formats/Formats.h"

namespace pxw {

extern const ContainerFormat kTapeFormat;
extern const ContainerFormat kSnapshotFormat;

}  // namespace pxw
