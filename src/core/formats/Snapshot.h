// Snapshots (.z80, .sna, .szx), read through libspectrum (see
// TapeSnapshot.h): their screen is the one the machine was showing.
#pragma once

#include "core/formats/Formats.h"

namespace pxw {

extern const ContainerFormat kSnapshotFormat;

}  // namespace pxw
