// Tape images (TAP, TZX, PZX) and snapshots (Z80, SNA, SZX) read through
// libspectrum, behind bytes in, screens out: nothing else in the program
// knows which library decodes them.
//
// Screens on a tape: every data block whose bytes are a flag byte, 6912 (a
// whole screen) or 6144 (pixels only) bytes and a checksum byte. A standard
// header block is 19 bytes: flag 0, type, 10-character name, length,
// parameter 1, parameter 2, checksum. A screen block right after a header is
// named after that header; a headerless one after the last header before
// it, or "Block N" (N counting the tape's blocks from 1) when there is none.
//
// The screen of a snapshot is RAM bank 5, or for machines with 128K paging
// bank 7 when bit 3 of the last value written to port 7FFD selects it.
#pragma once

#include "core/formats/StandardScreen.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

inline constexpr std::size_t kTapeHeaderBytes = 19;  // flag, type, name 10, three words, checksum
inline constexpr std::size_t kTapeNameBytes = 10;
// Tapes larger than this are refused before the library sees them: a tape of
// millions of tiny blocks costs the library far more memory than its size.
inline constexpr std::size_t kTapeByteLimit = 16u << 20;

enum class SpectrumImageKind { None, Tape, Snapshot };

// The kind of Spectrum image bytes hold, judged from the content and the
// file name's extension by the library; None for anything else (also for
// formats the library knows but Pixwell does not list).
SpectrumImageKind identifySpectrumImage(std::string_view fileName, std::span<const std::uint8_t> bytes);

// One screen on a tape.
struct TapeScreen {
    std::size_t block = 0;    // index of the data block, counting from 0
    std::string name;         // header name, trailing blanks dropped, or "Block N"
};

// The screens on the tape in bytes, in tape order. fileName gives the
// extension and names the file in messages. Throws PlatformError when the
// bytes are not a tape image Pixwell reads or the library rejects them.
std::vector<TapeScreen> tapeScreens(std::string_view fileName, std::span<const std::uint8_t> bytes);

// The screen bytes in data block block of the tape (a whole screen, or its
// pixels only). Throws PlatformError as tapeScreens does, and when that
// block holds no screen.
std::vector<std::uint8_t> readTapeScreen(std::string_view fileName, std::span<const std::uint8_t> bytes,
                                         std::size_t block);

// The screen bytes the snapshot's machine was displaying. Throws
// PlatformError when the bytes are not a snapshot Pixwell reads or its
// screen bank is missing.
std::vector<std::uint8_t> readSnapshotScreen(std::string_view fileName, std::span<const std::uint8_t> bytes);

}  // namespace pxw
