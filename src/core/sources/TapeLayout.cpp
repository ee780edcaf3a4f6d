#include "core/sources/TapeLayout.h"

#include "core/sources/TapeSnapshot.h"

namespace pxw::spectrum_image {
namespace {

// What the library takes to hold one block: its block structure, the list
// node and the allocator's own bytes, rounded up.
constexpr std::size_t kBlockReadingBytes = 160;
// What the library takes for each item a counted block lists, rounded up
// from its allocations: a string or select entry (an allocation of its own
// and a pointer), a hardware entry (three ints), a pulse (a word widened),
// a symbol of a generalised data block (its structure and pulse lengths).
constexpr std::size_t kTextItemReadingBytes = 48;
constexpr std::size_t kHardwareItemReadingBytes = 16;
constexpr std::size_t kPulseReadingBytes = 4;
constexpr std::size_t kSymbolReadingBytes = 64;
constexpr std::size_t kGeneralisedSymbols = 2 * 256;  // pilot and data tables
// A PZX pulse block is read two bytes a pulse into 12-byte entries whose
// arrays double as they fill (up to 12 bytes for each byte of the block); a
// PZX text (the header's) one allocation a string, a string as short as one
// byte.
constexpr std::size_t kPzxPulseByteReadingBytes = 12;
constexpr std::size_t kPzxTextByteReadingBytes = kTextItemReadingBytes;

// The length of the TZX block whose ID is at bytes[at], the ID included, or
// 0 when its fixed part runs past the end. An ID the format does not define
// is followed by a 4-byte length, as its rule for new blocks says.
std::size_t tzxBlockBytes(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // The fixed part after the ID, and where in it the count of the
    // variable part lies (its offset and size in bytes, and the bytes of
    // each counted item).
    struct Layout {
        std::size_t fixed, countAt, countSize, unit;
    };
    const auto layoutOf = [](std::uint8_t id) -> Layout {
        switch (id) {
        case 0x10: return {4, 2, 2, 1};        // standard speed data
        case 0x11: return {0x12, 0x0F, 3, 1};  // turbo speed data
        case 0x12: return {4, 0, 0, 0};        // pure tone
        case 0x13: return {1, 0, 1, 2};        // pulse sequence
        case 0x14: return {0x0A, 7, 3, 1};     // pure data
        case 0x15: return {8, 5, 3, 1};        // direct recording
        case 0x20: return {2, 0, 0, 0};        // pause
        case 0x21: return {1, 0, 1, 1};        // group start
        case 0x22: return {0, 0, 0, 0};        // group end
        case 0x23: return {2, 0, 0, 0};        // jump
        case 0x24: return {2, 0, 0, 0};        // loop start
        case 0x25: return {0, 0, 0, 0};        // loop end
        case 0x26: return {2, 0, 2, 2};        // call sequence
        case 0x27: return {0, 0, 0, 0};        // return
        case 0x28: return {2, 0, 2, 1};        // select
        case 0x2A: return {4, 0, 0, 0};        // stop if 48K
        case 0x2B: return {5, 0, 0, 0};        // signal level
        case 0x30: return {1, 0, 1, 1};        // text description
        case 0x31: return {2, 1, 1, 1};        // message
        case 0x32: return {2, 0, 2, 1};        // archive info
        case 0x33: return {1, 0, 1, 3};        // hardware type
        case 0x34: return {8, 0, 0, 0};        // emulation information
        case 0x35: return {0x14, 0x10, 4, 1};  // custom information
        case 0x40: return {4, 1, 3, 1};        // snapshot
        case 0x5A: return {9, 0, 0, 0};        // glue
        default: return {4, 0, 4, 1};          // 0x18, 0x19 and new blocks
        }
    };
    const Layout l = layoutOf(bytes[at]);
    if (bytes.size() - at - 1 < l.fixed)
        return 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < l.countSize; ++i)
        count |= std::size_t{bytes[at + 1 + l.countAt + i]} << (8 * i);
    return 1 + l.fixed + count * l.unit;
}

// The bytes the pilot and data streams of the generalised data block at
// bytes[at] (of length bytes, the ID included) take as its counts declare
// them, which the library sets aside before it finds whether the block
// holds them: a symbol and a repeat count for each pilot entry, and each
// data symbol in as many bits as its table needs. Its length when that is
// more, or when the block is too short to declare them.
std::size_t generalisedStreamBytes(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length)
{
    constexpr std::size_t kCountsEnd = 19;  // ID, length, pause, TOTP, NPP, ASP, TOTD, NPD, ASD
    if (length < kCountsEnd)
        return length;
    const std::size_t pilotEntries = dword(bytes, at + 7);
    const std::size_t dataSymbols = dword(bytes, at + 13);
    const std::size_t tableSymbols = bytes[at + 18] == 0 ? 256 : bytes[at + 18];
    std::size_t bitsPerSymbol = 1;
    while ((std::size_t{1} << bitsPerSymbol) < tableSymbols)
        ++bitsPerSymbol;
    return std::max(length, pilotEntries * 3 + (dataSymbols * bitsPerSymbol + 7) / 8);
}

// What the library's reading of the whole TZX block at bytes[at] (of length
// bytes, the ID included) may take: its structure and bytes, and for the
// blocks that list items, each item's allocations.
std::size_t tzxReadingBytes(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length)
{
    const auto count = [&](std::size_t offset) { return length > offset ? bytes[at + offset] : std::size_t{0}; };
    std::size_t items = 0;
    switch (bytes[at]) {
    case 0x13: items = count(1) * kPulseReadingBytes; break;  // pulse sequence
    case 0x19:                                                // generalised data
        items = kGeneralisedSymbols * kSymbolReadingBytes + generalisedStreamBytes(bytes, at, length);
        break;
    case 0x26: items = length * kPulseReadingBytes; break;           // call sequence
    case 0x28: items = count(3) * kTextItemReadingBytes; break;      // select
    case 0x32: items = count(3) * kTextItemReadingBytes; break;      // archive info
    case 0x33: items = count(1) * kHardwareItemReadingBytes; break;  // hardware type
    default: break;
    }
    return kBlockReadingBytes + length + items;
}

// What the library's reading of the PZX block at bytes[at] may take.
std::size_t pzxReadingBytes(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length)
{
    const std::span<const std::uint8_t> block = bytes.subspan(at);
    if (startsWith(block, "PULS"))
        return kBlockReadingBytes + length * kPzxPulseByteReadingBytes;
    if (startsWith(block, "PZXT"))
        return kBlockReadingBytes + length * kPzxTextByteReadingBytes;
    return kBlockReadingBytes + length;
}

}  // namespace

std::optional<TapeLayout> tapeLayout(libspectrum_id_t type, std::span<const std::uint8_t> bytes)
{
    TapeLayout out;
    if (type == LIBSPECTRUM_ID_TAPE_TZX) {
        if (!startsWith(bytes, kTzxSignature) || bytes.size() < kTzxHeaderBytes)
            return std::nullopt;
        out.headerBytes = kTzxHeaderBytes;
    } else if (type == LIBSPECTRUM_ID_TAPE_PZX) {
        // The first block, PZXT, is the file's header.
        if (!startsWith(bytes, kPzxSignature) || bytes.size() < kPzxBlockHeaderBytes ||
            dword(bytes, 4) > bytes.size() - kPzxBlockHeaderBytes)
            return std::nullopt;
        out.headerBytes = kPzxBlockHeaderBytes + dword(bytes, 4);
        out.readingBytes = pzxReadingBytes(bytes, 0, out.headerBytes);
    }
    for (std::size_t at = out.headerBytes; at < bytes.size();) {
        const std::size_t rest = bytes.size() - at;
        std::size_t length = 0;
        if (type == LIBSPECTRUM_ID_TAPE_TZX)
            length = tzxBlockBytes(bytes, at);
        else if (type == LIBSPECTRUM_ID_TAPE_PZX)
            length = rest < kPzxBlockHeaderBytes ? 0 : kPzxBlockHeaderBytes + dword(bytes, at + 4);
        else
            length = rest < 2 ? 0 : 2 + word(bytes, at);  // TAP: a length word, then the block
        if (length == 0 || length > rest) {
            out.cut = true;
            break;
        }
        if (type == LIBSPECTRUM_ID_TAPE_TZX)
            out.readingBytes += tzxReadingBytes(bytes, at, length);
        else if (type == LIBSPECTRUM_ID_TAPE_PZX)
            out.readingBytes += pzxReadingBytes(bytes, at, length);
        else
            out.readingBytes += kBlockReadingBytes + length;
        if (type == LIBSPECTRUM_ID_TAPE_PZX && length == kPzxBlockHeaderBytes && startsWith(bytes.subspan(at), "PULS"))
            out.emptyPulseBlocks.push_back(at);
        at += length;
        out.blockEnds.push_back(at);
        // A tape past either bound is refused whole (see checkTapeBounds), so the
        // walk stops there.
        if (out.blockEnds.size() > kTapeBlockLimit || out.readingBytes > kTapeReadingByteLimit)
            break;
    }
    return out;
}

std::vector<std::uint8_t> withoutEmptyPulseBlocks(std::span<const std::uint8_t> bytes, const TapeLayout& layout)
{
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size());
    std::size_t from = 0;
    for (const std::size_t at : layout.emptyPulseBlocks) {
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at));
        from = at + kPzxBlockHeaderBytes;
    }
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
    return out;
}

}  // namespace pxw::spectrum_image
