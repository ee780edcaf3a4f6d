#include "core/sources/TapeSnapshot.h"

#include "core/sources/TapeLayout.h"

#include "core/formats/Formats.h"
#include "core/platform/PlatformError.h"

#include <libspectrum.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <optional>

namespace pxw {
namespace {

using spectrum_image::dword;
using spectrum_image::kPzxBlockHeaderBytes;
using spectrum_image::kPzxSignature;
using spectrum_image::kTzxHeaderBytes;
using spectrum_image::kTzxSignature;
using spectrum_image::startsWith;
using spectrum_image::TapeLayout;
using spectrum_image::tapeLayout;
using spectrum_image::withoutEmptyPulseBlocks;
using spectrum_image::word;

constexpr std::size_t kFlagBytes = 1;      // before the data of a block
constexpr std::size_t kChecksumBytes = 1;  // after it
constexpr std::size_t kRamPageBytes = 0x4000;
constexpr int kNormalScreenPage = 5;
constexpr int kShadowScreenPage = 7;
constexpr libspectrum_byte kShadowScreenBit = 0x08;  // port 7FFD bit 3
// How many times a whole tape has been read through the library.
std::atomic<std::uint64_t> tapeReads{0};
// Z80 snapshot header: 30 bytes; PC (bytes 6-7) 0 marks version 2 or 3,
// whose additional header length is the word at byte 30.
constexpr std::size_t kZ80HeaderBytes = 30;
constexpr std::size_t kZ80ExtraLengthBytes = 2;

// The library reports errors and warnings through one global function. Its
// words name its own functions ("libspectrum_tap_read: not enough data in
// buffer"), so they are dropped: every failure is told in this file's words.
libspectrum_error dropMessage(libspectrum_error error, const char*, va_list) { return error; }

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        libspectrum_error_function = dropMessage;
        libspectrum_init();
    });
}

PlatformError readError(std::string_view fileName, std::string_view why)
{
    return PlatformError("Cannot read " + std::string(fileName) + ": " + std::string(why));
}

bool hasWholeZ80Header(std::span<const std::uint8_t> bytes);
bool hasSnaSize(std::span<const std::uint8_t> bytes);
libspectrum_id_t provenType(std::span<const std::uint8_t> bytes);

// True when fileName's extension is one of the tape or snapshot rows' of the
// format table: the name then decides, as it does for every other format.
bool namesTapeOrSnapshot(std::string_view fileName)
{
    const ContainerFormat* row = containerFormatByExtension(fileName);
    return row != nullptr && (row->step == InnerStep::Kind::TapeBlock || row->step == InnerStep::Kind::Snapshot);
}

// The library's type of the file: for a tape or snapshot extension the
// library's guess (the name weighs most in it), else only what the content
// proves (see provenType): the library's guess from content alone takes
// any file whose bytes 6 and 7 are zero for a Z80 snapshot.
libspectrum_id_t identify(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    initLibrary();
    if (!namesTapeOrSnapshot(fileName))
        return provenType(bytes);
    libspectrum_id_t type = LIBSPECTRUM_ID_UNKNOWN;
    const std::string name(fileName);
    if (libspectrum_identify_file_raw(&type, name.c_str(), bytes.data(), bytes.size()) != LIBSPECTRUM_ERROR_NONE)
        return LIBSPECTRUM_ID_UNKNOWN;
    // A 128K SNA named .z80 is taken for a Z80 snapshot; its size and a
    // header no Z80 file has tell them apart.
    if (type == LIBSPECTRUM_ID_SNAPSHOT_Z80 && !hasWholeZ80Header(bytes) && hasSnaSize(bytes))
        return LIBSPECTRUM_ID_SNAPSHOT_SNA;
    return type;
}

// The Warajevo .tap variant is left out on purpose: the library frees a
// block twice on some damaged files of that kind.
bool isListedTape(libspectrum_id_t type)
{
    return type == LIBSPECTRUM_ID_TAPE_TAP || type == LIBSPECTRUM_ID_TAPE_TZX || type == LIBSPECTRUM_ID_TAPE_PZX;
}

bool isListedSnapshot(libspectrum_id_t type)
{
    return type == LIBSPECTRUM_ID_SNAPSHOT_Z80 || type == LIBSPECTRUM_ID_SNAPSHOT_SNA ||
           type == LIBSPECTRUM_ID_SNAPSHOT_SZX;
}

constexpr std::string_view kSzxSignature = "ZXST";
constexpr std::size_t kSzxHeaderBytes = 8;       // signature, major and minor version, machine, flags
constexpr std::size_t kSzxChunkHeaderBytes = 8;  // id, length

// Refuses a tape past the block or reading bounds, before the library
// reads any of it. A tape whose header is not its format's is left to the
// library to judge.
void checkTapeBounds(std::string_view fileName, const std::optional<TapeLayout>& layout)
{
    if (!layout)
        return;
    if (layout->blockEnds.size() > kTapeBlockLimit)
        throw readError(fileName, "more than " + std::to_string(kTapeBlockLimit) + " tape blocks");
    if (layout->readingBytes > kTapeReadingByteLimit)
        throw readError(fileName, "reading the tape would take more than " +
                                      std::to_string(kTapeReadingByteLimit >> 20) + " MB of memory");
}

// The number of bytes Z80 run-length data unpacks to: ED ED n b stands for
// n copies of b, any other byte for itself.
std::size_t z80UnpackedBytes(std::span<const std::uint8_t> data)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < data.size();) {
        if (data.size() - i >= 4 && data[i] == 0xED && data[i + 1] == 0xED) {
            total += data[i + 2];
            i += 4;
        } else {
            ++total;
            ++i;
        }
    }
    return total;
}

// True when a Z80 snapshot is long enough for the header it announces and
// every memory block fills its page; the library reads a short file's header
// past its end, and keeps a page shorter than 16 KB when a packed block
// unpacks to less.
bool hasWholeZ80Header(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kZ80HeaderBytes)
        return false;
    if ((bytes[6] | bytes[7]) != 0) {
        // Version 1: 48 KB, packed when bit 5 of byte 12 is set.
        constexpr std::size_t kRamBytes = 3 * kRamPageBytes;
        const std::span<const std::uint8_t> data = bytes.subspan(kZ80HeaderBytes);
        return (bytes[12] & 0x20) != 0 && bytes[12] != 0xFF ? z80UnpackedBytes(data) >= kRamBytes
                                                            : data.size() >= kRamBytes;
    }
    if (bytes.size() < kZ80HeaderBytes + kZ80ExtraLengthBytes)
        return false;
    const std::size_t extra = bytes[kZ80HeaderBytes] | std::size_t{bytes[kZ80HeaderBytes + 1]} << 8;
    // Versions 2 and 3 add 23, 54 or 55 bytes.
    if (extra != 23 && extra != 54 && extra != 55)
        return false;
    // Then memory blocks: length word (0xFFFF: 16384 bytes stored as they
    // are), page number, data. The library leaks a block of a page it does
    // not know (0..2 are ROM pages), so every block is checked first.
    std::size_t at = kZ80HeaderBytes + kZ80ExtraLengthBytes + extra;
    if (bytes.size() < at)
        return false;
    while (at < bytes.size()) {
        if (bytes.size() - at < 3)
            return false;
        const std::size_t length = bytes[at] | std::size_t{bytes[at + 1]} << 8;
        const std::size_t stored = length == 0xFFFF ? kRamPageBytes : length;
        if (bytes[at + 2] < 3 || bytes.size() - at - 3 < stored)
            return false;
        if (length != 0xFFFF && z80UnpackedBytes(bytes.subspan(at + 3, stored)) != kRamPageBytes)
            return false;
        at += 3 + stored;
    }
    return true;
}

// The sizes of SNA snapshots: 48K, and 128K with 5 or 6 more banks.
constexpr std::size_t kSna48Bytes = 49179;
constexpr std::array<std::size_t, 2> kSna128Bytes{131103, 147487};
constexpr std::size_t kSnaInterruptModeAt = 25;
constexpr std::size_t kSnaTrdosFlagAt = kSna48Bytes + 3;  // after PC and the 7FFD value

bool hasSnaSize(std::span<const std::uint8_t> bytes)
{
    return bytes.size() == kSna48Bytes ||
           std::find(kSna128Bytes.begin(), kSna128Bytes.end(), bytes.size()) != kSna128Bytes.end();
}

// True when bytes are an SNA snapshot by content: one of its sizes, an
// interrupt mode 0..2, and for 128K a TR-DOS flag of 0 or 1.
bool isProvenSna(std::span<const std::uint8_t> bytes)
{
    return hasSnaSize(bytes) && bytes[kSnaInterruptModeAt] <= 2 &&
           (bytes.size() == kSna48Bytes || bytes[kSnaTrdosFlagAt] <= 1);
}

// True when bytes are a Z80 snapshot by content. Version 1 has no
// signature: its interrupt mode (byte 29) must be 0..2 and its memory must
// be exactly 48 KB, stored as it is or packed and closed by the end marker
// 00 ED ED 00. Versions 2 and 3 (PC 0) must have an additional header of a
// known length and memory blocks that fill the file (hasWholeZ80Header).
bool isProvenZ80(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kZ80HeaderBytes || (bytes[29] & 0x03) == 0x03)
        return false;
    if (word(bytes, 6) == 0)
        return hasWholeZ80Header(bytes);
    constexpr std::size_t kRamBytes = 3 * kRamPageBytes;
    constexpr std::array<std::uint8_t, 4> kEndMarker{0x00, 0xED, 0xED, 0x00};
    const std::uint8_t flags = bytes[12] == 0xFF ? 1 : bytes[12];
    const std::span<const std::uint8_t> data = bytes.subspan(kZ80HeaderBytes);
    if ((flags & 0x20) == 0)
        return data.size() == kRamBytes;
    return data.size() >= kEndMarker.size() &&
           std::equal(kEndMarker.begin(), kEndMarker.end(), data.end() - kEndMarker.size()) &&
           z80UnpackedBytes(data.first(data.size() - kEndMarker.size())) == kRamBytes;
}

// True when bytes begin as a TAP image whose first block is a whole
// standard header: length 19, flag 0, a type 0..3 (program, number array,
// character array, bytes) and a checksum that holds (the XOR of flag, data
// and checksum is 0).
bool isProvenTap(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t kLengthBytes = 2;
    if (bytes.size() < kLengthBytes + kTapeHeaderBytes || word(bytes, 0) != kTapeHeaderBytes || bytes[2] != 0 ||
        bytes[3] > 3)
        return false;
    std::uint8_t sum = 0;
    for (const std::uint8_t b : bytes.subspan(kLengthBytes, kTapeHeaderBytes))
        sum ^= b;
    return sum == 0;
}

// The type that bytes prove by their content alone: a signature and whole
// header (TZX, PZX, SZX), a TAP image's first header, or the shape of an SNA
// or Z80 snapshot; unknown otherwise. Whether the library then reads the
// file is asked apart.
libspectrum_id_t provenType(std::span<const std::uint8_t> bytes)
{
    if (isProvenTap(bytes))
        return LIBSPECTRUM_ID_TAPE_TAP;
    if (startsWith(bytes, kTzxSignature) && bytes.size() >= kTzxHeaderBytes && bytes[8] == 1)
        return LIBSPECTRUM_ID_TAPE_TZX;
    if (startsWith(bytes, kPzxSignature) && bytes.size() >= kPzxBlockHeaderBytes + 2 && bytes[8] == 1)
        return LIBSPECTRUM_ID_TAPE_PZX;
    if (startsWith(bytes, kSzxSignature) && bytes.size() >= kSzxHeaderBytes && bytes[4] == 1)
        return LIBSPECTRUM_ID_SNAPSHOT_SZX;
    if (isProvenSna(bytes))
        return LIBSPECTRUM_ID_SNAPSHOT_SNA;
    if (isProvenZ80(bytes))
        return LIBSPECTRUM_ID_SNAPSHOT_Z80;
    return LIBSPECTRUM_ID_UNKNOWN;
}

// An SZX snapshot as the library may read it: without its Spectranet
// chunks (SNET state, SNEF flash, SNER RAM), as the library unpacks
// compressed flash or RAM into 128 KB that it never frees, and the screen
// lies in the RAM pages anyway; and without a RAM page chunk (RAMP) for a
// page an earlier one gave, as the library reads the later one over the
// first and leaks the first's 16 KB: the first of a page is kept. Other
// bytes are kept as they are, a chunk that runs past the end included, for
// the library to judge.
std::vector<std::uint8_t> screenedSzx(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t kRampPageAt = kSzxChunkHeaderBytes + 2;  // after the flags word
    std::vector<std::uint8_t> out(bytes.begin(),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kSzxHeaderBytes)));
    std::array<bool, 256> pageSeen{};
    std::size_t at = out.size();
    while (at < bytes.size()) {
        const std::span<const std::uint8_t> rest = bytes.subspan(at);
        if (rest.size() < kSzxChunkHeaderBytes || dword(rest, 4) > rest.size() - kSzxChunkHeaderBytes) {
            out.insert(out.end(), rest.begin(), rest.end());
            break;
        }
        const std::size_t length = kSzxChunkHeaderBytes + dword(rest, 4);
        bool keep = !startsWith(rest, "SNET") && !startsWith(rest, "SNEF") && !startsWith(rest, "SNER");
        if (startsWith(rest, "RAMP") && length > kRampPageAt) {
            bool& seen = pageSeen[rest[kRampPageAt]];
            keep = !seen;
            seen = true;
        }
        if (keep)
            out.insert(out.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(length));
        at += length;
    }
    return out;
}

struct TapeFree {
    void operator()(libspectrum_tape* t) const { libspectrum_tape_free(t); }
};
using TapePtr = std::unique_ptr<libspectrum_tape, TapeFree>;

struct SnapFree {
    void operator()(libspectrum_snap* s) const { libspectrum_snap_free(s); }
};
using SnapPtr = std::unique_ptr<libspectrum_snap, SnapFree>;

// The tape the library reads from bytes, or null when it refuses them.
TapePtr libraryTape(libspectrum_id_t type, std::span<const std::uint8_t> bytes)
{
    TapePtr tape(libspectrum_tape_alloc());
    if (libspectrum_tape_read(tape.get(), bytes.data(), bytes.size(), type, nullptr) != LIBSPECTRUM_ERROR_NONE)
        return nullptr;
    return tape;
}

// A tape as far as it could be read, and what is wrong past that ("" when
// the whole tape was read).
struct ReadTape {
    TapePtr tape;
    std::string damage;
    std::size_t wholeBlocks = 0;  // of a damaged tape, the blocks read
};

// The bytes of a tape the library may read, or the reason it may not: its
// type, its layout as its format says (nothing when its header is not its
// format's) and its bytes, a PZX tape's without its empty pulse blocks.
struct ScreenedTape {
    libspectrum_id_t type = LIBSPECTRUM_ID_UNKNOWN;
    std::optional<TapeLayout> layout;
    std::vector<std::uint8_t> rewritten;
    std::span<const std::uint8_t> bytes;
};

// Screens the tape in bytes before the library sees it: its kind, its size
// (kTapeByteLimit), its blocks (kTapeBlockLimit) and what reading them may
// take (kTapeReadingByteLimit), walked through the blocks' own lengths.
ScreenedTape screenTape(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    ScreenedTape out;
    out.type = identify(fileName, bytes);
    if (!isListedTape(out.type))
        throw readError(fileName, "not a TAP, TZX or PZX tape image");
    if (bytes.size() > kTapeByteLimit)
        throw readError(fileName, "tape image larger than " + std::to_string(kTapeByteLimit >> 20) + " MB");
    out.layout = tapeLayout(out.type, bytes);
    checkTapeBounds(fileName, out.layout);
    out.bytes = bytes;
    if (out.layout && !out.layout->emptyPulseBlocks.empty()) {
        out.rewritten = withoutEmptyPulseBlocks(bytes, *out.layout);
        out.bytes = out.rewritten;
        out.layout = tapeLayout(out.type, out.bytes);
    }
    return out;
}

// Reads the screened tape. When the library refuses the whole file, the
// longest run of whole blocks from the start that it reads is kept (found
// by halving, as a shorter run of a tape it reads is read too), and damage
// names the first block past it: "the tape ends inside block N" when that
// block runs past the end of the file, else "the tape is damaged (block
// N)". Blocks are counted from 1 in the file's own order. The tape is null
// when not even its start (the header, for TZX and PZX) can be read.
ReadTape readScreenedTape(std::string_view fileName, const ScreenedTape& screened)
{
    const libspectrum_id_t type = screened.type;
    const std::span<const std::uint8_t> bytes = screened.bytes;
    tapeReads.fetch_add(1, std::memory_order_relaxed);
    if (TapePtr whole = libraryTape(type, bytes))
        return {std::move(whole), {}};
    const std::optional<TapeLayout>& layout = screened.layout;
    if (!layout)
        throw readError(fileName, type == LIBSPECTRUM_ID_TAPE_TZX ? "not a TZX tape image" : "not a PZX tape image");
    const auto prefix = [&](std::size_t blocks) {
        return bytes.first(blocks == 0 ? layout->headerBytes : layout->blockEnds[blocks - 1]);
    };
    const std::size_t whole = layout->blockEnds.size();
    // read: a count of blocks the library reads; refused: one it does not
    // (the whole file, when no block is cut short).
    std::size_t read = 0;
    std::size_t refused = layout->cut ? whole + 1 : whole;
    // An empty TAP image may be refused where one of whole blocks is read.
    TapePtr tape = libraryTape(type, prefix(0));
    while (refused > read + 1) {
        const std::size_t middle = read + (refused - read) / 2;
        if (TapePtr longer = libraryTape(type, prefix(middle))) {
            tape = std::move(longer);
            read = middle;
        } else {
            refused = middle;
        }
    }
    const std::string block = std::to_string(read + 1);
    return {std::move(tape),
            read == whole && layout->cut ? "the tape ends inside block " + block
                                         : "the tape is damaged (block " + block + ")",
            read};
}

// Reads the tape in bytes, screened first (see screenTape).
ReadTape readTape(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return readScreenedTape(fileName, screenTape(fileName, bytes));
}

// True when the library reads the tape in bytes at least up to its first
// whole block (or whole, when it has none), as the whole reading would tell
// (see readTape), but reading that block only where it can. Throws
// PlatformError for a tape past the bounds.
bool readsTapeStart(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    const ScreenedTape screened = screenTape(fileName, bytes);
    if (screened.layout && !screened.layout->blockEnds.empty() &&
        libraryTape(screened.type, screened.bytes.first(screened.layout->blockEnds.front())) != nullptr)
        return true;
    const ReadTape read = readScreenedTape(fileName, screened);
    return read.tape != nullptr && (read.damage.empty() || read.wholeBlocks > 0);
}

// The data of a block that carries bytes (standard, turbo, pure data and
// PZX data blocks), or an empty span.
std::span<const std::uint8_t> blockData(libspectrum_tape_block* block)
{
    switch (libspectrum_tape_block_type(block)) {
    case LIBSPECTRUM_TAPE_BLOCK_ROM:
    case LIBSPECTRUM_TAPE_BLOCK_TURBO:
    case LIBSPECTRUM_TAPE_BLOCK_PURE_DATA:
    case LIBSPECTRUM_TAPE_BLOCK_DATA_BLOCK: {
        const libspectrum_byte* data = libspectrum_tape_block_data(block);
        if (data == nullptr)
            return {};
        return {data, libspectrum_tape_block_data_length(block)};
    }
    default: return {};
    }
}

bool isHeader(std::span<const std::uint8_t> data) { return data.size() == kTapeHeaderBytes && data[0] == 0; }

// The picture size a block's data holds between its flag and checksum, or 0:
// a standard screen's whole size, its pixels only, or a larger picture's.
std::size_t screenSizeOf(std::span<const std::uint8_t> data)
{
    const std::size_t inner =
        data.size() >= kFlagBytes + kChecksumBytes ? data.size() - kFlagBytes - kChecksumBytes : 0;
    return inner == kScreenBytes || inner == kPixelBytes || isLargePictureSize(inner) ? inner : 0;
}

// A header's name with trailing blanks dropped, as a label of Spectrum
// text (spectrumLabel), so that a name never breaks an entry's line.
std::string headerName(std::span<const std::uint8_t> header)
{
    std::string name(reinterpret_cast<const char*>(header.data()) + 2, kTapeNameBytes);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return spectrumLabel(name);
}

// Calls f(index, data) for every block of the tape, in order.
template <class F>
void forEachBlock(libspectrum_tape* tape, F&& f)
{
    if (tape == nullptr)
        return;
    libspectrum_tape_iterator it;
    std::size_t index = 0;
    for (libspectrum_tape_block* b = libspectrum_tape_iterator_init(&it, tape); b != nullptr;
         b = libspectrum_tape_iterator_next(&it), ++index) {
        if (!f(index, blockData(b)))
            return;
    }
}

// The screen of the snapshot in bytes, of the library's type, or the reason
// it has none in this file's words.
std::vector<std::uint8_t> snapshotScreen(std::string_view fileName, libspectrum_id_t type,
                                         std::span<const std::uint8_t> bytes)
{
    if (!isListedSnapshot(type))
        throw readError(fileName, "not a Z80, SNA or SZX snapshot");
    if (type == LIBSPECTRUM_ID_SNAPSHOT_SNA && !hasSnaSize(bytes))
        throw readError(fileName, "not a snapshot (unknown length)");
    if (type == LIBSPECTRUM_ID_SNAPSHOT_Z80 && !hasWholeZ80Header(bytes))
        throw readError(fileName, "snapshot header cut short");
    std::vector<std::uint8_t> stripped;
    if (type == LIBSPECTRUM_ID_SNAPSHOT_SZX) {
        stripped = screenedSzx(bytes);
        bytes = stripped;
    }
    SnapPtr snap(libspectrum_snap_alloc());
    if (libspectrum_snap_read(snap.get(), bytes.data(), bytes.size(), type, nullptr) != LIBSPECTRUM_ERROR_NONE)
        throw readError(fileName, "the snapshot is damaged");
    const libspectrum_machine machine = libspectrum_snap_machine(snap.get());
    const bool paged = (libspectrum_machine_capabilities(machine) & LIBSPECTRUM_MACHINE_CAPABILITY_128_MEMORY) != 0;
    const int page = paged && (libspectrum_snap_out_128_memoryport(snap.get()) & kShadowScreenBit) != 0
                         ? kShadowScreenPage
                         : kNormalScreenPage;
    // RAM pages are always allocated whole (16 KB) by the library's readers;
    // a page the snapshot did not hold is a null pointer.
    static_assert(kScreenBytes <= kRamPageBytes, "a screen lies inside one RAM page");
    const libspectrum_byte* ram = libspectrum_snap_pages(snap.get(), page);
    if (ram == nullptr)
        throw readError(fileName, "the snapshot holds no screen memory");
    return {ram, ram + kScreenBytes};
}

}  // namespace

SpectrumImageKind identifySpectrumImage(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    const libspectrum_id_t type = identify(fileName, bytes);
    const bool named = namesTapeOrSnapshot(fileName);
    // Content alone proves a tape or snapshot only when it is read, too: a
    // damaged tape at least up to its first whole block.
    const auto readable = [&] { return readsTapeStart(fileName, bytes); };
    try {
        if (isListedTape(type) && (named || readable()))
            return SpectrumImageKind::Tape;
        if (isListedSnapshot(type) && (named || !snapshotScreen(fileName, type, bytes).empty()))
            return SpectrumImageKind::Snapshot;
    } catch (const PlatformError&) {
    }
    return SpectrumImageKind::None;
}

TapeListing tapeScreens(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    ReadTape read = readTape(fileName, bytes);
    TapeListing out;
    out.damage = std::move(read.damage);
    // The name of the last header so far; a header of ten blanks names
    // nothing, so its screens are named by block number too.
    std::string lastHeader;
    forEachBlock(read.tape.get(), [&](std::size_t index, std::span<const std::uint8_t> data) {
        if (isHeader(data)) {
            lastHeader = headerName(data);
            return true;
        }
        if (const std::size_t size = screenSizeOf(data); size != 0) {
            std::string name = lastHeader.empty() ? "Block " + std::to_string(index + 1) : lastHeader;
            const std::span<const std::uint8_t> screen = data.subspan(kFlagBytes, size);
            out.screens.push_back({index, std::move(name), {screen.begin(), screen.end()}});
        }
        return true;
    });
    return out;
}

std::vector<std::uint8_t> readTapeScreen(std::string_view fileName, std::span<const std::uint8_t> bytes,
                                         std::size_t block)
{
    return tapeScreenOf(fileName, tapeScreens(fileName, bytes), block);
}

std::vector<std::uint8_t> tapeScreenOf(std::string_view fileName, const TapeListing& listing, std::size_t block)
{
    const auto found = std::find_if(listing.screens.begin(), listing.screens.end(),
                                    [&](const TapeScreen& screen) { return screen.block == block; });
    if (found == listing.screens.end())
        throw readError(fileName, "no screen in tape block " + std::to_string(block + 1));
    return found->bytes;
}

std::uint64_t tapeReadCount() { return tapeReads.load(std::memory_order_relaxed); }

std::vector<std::uint8_t> readSnapshotScreen(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return snapshotScreen(fileName, identify(fileName, bytes), bytes);
}

}  // namespace pxw
