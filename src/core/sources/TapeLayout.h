// The blocks of a tape image (TAP, TZX, PZX) as its format's own lengths
// give them, walked before the library reads any: where each ends, whether
// the last runs past the file, and what the library's reading of them may
// take. Also the little-endian reads and signatures the tape and snapshot
// checks share. Internal to the tape and snapshot reading.
#pragma once

#include <libspectrum.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace pxw::spectrum_image {

inline std::size_t word(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return bytes[at] | std::size_t{bytes[at + 1]} << 8;
}

inline std::size_t dword(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return word(bytes, at) | word(bytes, at + 2) << 16;
}

inline bool startsWith(std::span<const std::uint8_t> bytes, std::string_view signature)
{
    return bytes.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), bytes.begin(),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

inline constexpr std::string_view kTzxSignature{"ZXTape!\x1A", 8};
inline constexpr std::size_t kTzxHeaderBytes = 10;  // signature, major and minor version
inline constexpr std::string_view kPzxSignature = "PZXT";
inline constexpr std::size_t kPzxBlockHeaderBytes = 8;  // tag, length

// Where the blocks of a tape image end, as the format's own layout says:
// the bytes before the first block, the end of every whole block in order,
// and whether a block runs past the end of the file.
struct TapeLayout {
    std::size_t headerBytes = 0;
    std::vector<std::size_t> blockEnds;
    bool cut = false;
    // What the library's reading of the whole blocks may take (reckoned as
    // tzxReadingBytes and pzxReadingBytes say), and the offsets of PZX pulse
    // blocks without pulses.
    std::size_t readingBytes = 0;
    std::vector<std::size_t> emptyPulseBlocks;
};

// The layout of a tape image of type, or nothing when its header is not
// that format's.
std::optional<TapeLayout> tapeLayout(libspectrum_id_t type, std::span<const std::uint8_t> bytes);

// A PZX tape without its pulse blocks that hold no pulse: the library
// refuses such a block and leaks the 768 bytes it set aside for its pulses
// on every reading; without it the tape means the same.
std::vector<std::uint8_t> withoutEmptyPulseBlocks(std::span<const std::uint8_t> bytes, const TapeLayout& layout);

}  // namespace pxw::spectrum_image
