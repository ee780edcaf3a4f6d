// GIF encoding through giflib: one frame, or a looping animation of frames
// of the same size sharing the picture's palette (up to 256 entries).
#pragma once

#include "core/export/IndexedPicture.h"

#include <cstdint>
#include <vector>

namespace pxw {

// The delay between the frames of a flashing screen's animation in 1/100 s:
// the machine swaps ink and paper every 16 frames of its 50 Hz display.
inline constexpr int kFlashDelayCentiseconds = 32;

// The GIF file of frames (at least one; all of the first's size, all with
// its palette as the global colour table). One frame gives a still GIF89a
// picture; more give an animation that loops forever (the NETSCAPE2.0
// application extension, count 0), each frame shown for delayCentiseconds.
// Throws PlatformError "Cannot encode GIF: <giflib's message>" on failure.
std::vector<std::uint8_t> encodeGif(const std::vector<IndexedPicture>& frames, int delayCentiseconds);

}  // namespace pxw
