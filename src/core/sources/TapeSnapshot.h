// Tape images (TAP, TZX, PZX) and snapshots (Z80, SNA, SZX) read through
// libspectrum, behind bytes in, screens out: nothing else in the program
// knows which library decodes them.
//
// Screens on a tape: every data block whose bytes are a flag byte, a
// standard screen (kScreenBytes), its pixels only (kPixelBytes) or a larger
// picture of a row's exact size (isLargePictureSize), and a checksum byte. A standard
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
// A tape of more blocks than this, counted through the blocks' own lengths
// before the library reads any, is refused: real tapes hold a few hundred at
// most, and each costs the library a block structure.
inline constexpr std::size_t kTapeBlockLimit = 65536;
// A tape whose reading may take the library more memory than this is
// refused: reckoned from its blocks before the library reads any, with what
// the library allocates for each (its structure, its bytes, and for the
// blocks that list strings, pulses or symbols, each of those).
inline constexpr std::size_t kTapeReadingByteLimit = 64u << 20;

enum class SpectrumImageKind { None, Tape, Snapshot };

// The kind of Spectrum image bytes hold. With a tape or snapshot extension
// of the format table (.tap, .tzx, .pzx, .z80, .sna, .szx) the library's
// guess decides; with any other name only the content does, and only when
// it proves the kind: a TZX, PZX or SZX signature and header, a TAP image
// whose first block is a standard header with its checksum right, an SNA of
// exactly 49179, 131103 or 147487 bytes with a sound header, or a Z80
// header whose fields and memory fill the file, which the library then
// reads (for a tape, at least its start). None for anything else, also for
// formats the library knows but Pixwell does not list.
SpectrumImageKind identifySpectrumImage(std::string_view fileName, std::span<const std::uint8_t> bytes);

// One screen on a tape.
struct TapeScreen {
    std::size_t block = 0;            // index of the data block, counting from 0
    std::string name;                 // header name, trailing blanks dropped, or "Block N"
    std::vector<std::uint8_t> bytes;  // a picture's bytes, or a screen's pixels only
};

// The screens on a tape, and what is wrong with the rest of it.
struct TapeListing {
    std::vector<TapeScreen> screens;
    // Empty when the whole tape was read; else what stopped the reading
    // after the blocks listed, in the user's words without the file's name:
    // "the tape ends inside block 5", "the tape is damaged (block 3)".
    std::string damage;
};

// The screens on the tape in bytes, in tape order. fileName gives the
// extension and names the file in messages. A tape cut short or damaged
// lists the screens of the whole blocks before the damage. Throws
// PlatformError when the bytes are not a tape image Pixwell reads.
TapeListing tapeScreens(std::string_view fileName, std::span<const std::uint8_t> bytes);

// The screen bytes in data block block of the tape (a whole screen, or its
// pixels only). Throws PlatformError as tapeScreens does, and when that
// block holds no screen.
std::vector<std::uint8_t> readTapeScreen(std::string_view fileName, std::span<const std::uint8_t> bytes,
                                         std::size_t block);

// As readTapeScreen, from the listing of the tape's screens, without reading
// the tape again.
std::vector<std::uint8_t> tapeScreenOf(std::string_view fileName, const TapeListing& listing, std::size_t block);

// How many times a whole tape has been read through the library so far
// (tapeScreens, readTapeScreen, and recognising a tape by content when its
// first block alone does not tell).
std::uint64_t tapeReadCount();

// The screen bytes the snapshot's machine was displaying. Throws
// PlatformError when the bytes are not a snapshot Pixwell reads or its
// screen bank is missing.
std::vector<std::uint8_t> readSnapshotScreen(std::string_view fileName, std::span<const std::uint8_t> bytes);

}  // namespace pxw
