#include "core/sources/TapeSnapshot.h"

#include "core/platform/PlatformError.h"

#include <libspectrum.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

namespace pxw {
namespace {

constexpr std::size_t kFlagBytes = 1;      // before the data of a block
constexpr std::size_t kChecksumBytes = 1;  // after it
constexpr std::size_t kRamPageBytes = 0x4000;
constexpr int kNormalScreenPage = 5;
constexpr int kShadowScreenPage = 7;
constexpr libspectrum_byte kShadowScreenBit = 0x08;  // port 7FFD bit 3
// A TAP image of more blocks than this is refused: real tapes hold a few
// hundred at most, and each costs the library a block structure.
constexpr std::size_t kTapBlockLimit = 65536;
// Z80 snapshot header: 30 bytes; PC (bytes 6-7) 0 marks version 2 or 3,
// whose additional header length is the word at byte 30.
constexpr std::size_t kZ80HeaderBytes = 30;
constexpr std::size_t kZ80ExtraLengthBytes = 2;

thread_local std::string lastLibraryMessage;

// The library reports errors through one global function; keep the text
// for our message instead of printing it.
libspectrum_error keepMessage(libspectrum_error error, const char* format, va_list ap)
{
    char text[256];
    std::vsnprintf(text, sizeof text, format, ap);
    lastLibraryMessage = text;
    return error;
}

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        libspectrum_error_function = keepMessage;
        libspectrum_init();
    });
}

PlatformError readError(std::string_view fileName, std::string_view why)
{
    return PlatformError("Cannot read " + std::string(fileName) + ": " + std::string(why));
}

// The library's last complaint, to follow a failure's own words.
std::string libraryReason(std::string_view fallback)
{
    std::string text = lastLibraryMessage.empty() ? std::string(fallback) : lastLibraryMessage;
    lastLibraryMessage.clear();
    return text;
}

bool hasWholeZ80Header(std::span<const std::uint8_t> bytes);
bool hasSnaSize(std::span<const std::uint8_t> bytes);

libspectrum_id_t identify(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    initLibrary();
    libspectrum_id_t type = LIBSPECTRUM_ID_UNKNOWN;
    const std::string name(fileName);
    if (libspectrum_identify_file_raw(&type, name.c_str(), bytes.data(), bytes.size()) != LIBSPECTRUM_ERROR_NONE)
        return LIBSPECTRUM_ID_UNKNOWN;
    // Without a name the library takes a 128K SNA for a Z80 snapshot; its
    // size and a header no Z80 file has tell them apart.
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

// The number of blocks of a TAP image (length word, then that many bytes),
// stopping once the limit is passed.
std::size_t tapBlockCount(std::span<const std::uint8_t> bytes)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at + 2 <= bytes.size() && count <= kTapBlockLimit; ++count)
        at += 2 + (bytes[at] | std::size_t{bytes[at + 1]} << 8);
    return count;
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
bool hasSnaSize(std::span<const std::uint8_t> bytes)
{
    return bytes.size() == 49179 || bytes.size() == 131103 || bytes.size() == 147487;
}

struct TapeFree {
    void operator()(libspectrum_tape* t) const { libspectrum_tape_free(t); }
};
using TapePtr = std::unique_ptr<libspectrum_tape, TapeFree>;

struct SnapFree {
    void operator()(libspectrum_snap* s) const { libspectrum_snap_free(s); }
};
using SnapPtr = std::unique_ptr<libspectrum_snap, SnapFree>;

TapePtr readTape(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    const libspectrum_id_t type = identify(fileName, bytes);
    if (!isListedTape(type))
        throw readError(fileName, "not a TAP, TZX or PZX tape image");
    if (bytes.size() > kTapeByteLimit)
        throw readError(fileName, "tape image larger than " + std::to_string(kTapeByteLimit >> 20) + " MB");
    if (type == LIBSPECTRUM_ID_TAPE_TAP && tapBlockCount(bytes) > kTapBlockLimit)
        throw readError(fileName, "more than " + std::to_string(kTapBlockLimit) + " tape blocks");
    TapePtr tape(libspectrum_tape_alloc());
    lastLibraryMessage.clear();
    if (libspectrum_tape_read(tape.get(), bytes.data(), bytes.size(), type, nullptr) != LIBSPECTRUM_ERROR_NONE)
        throw readError(fileName, libraryReason("damaged tape image"));
    return tape;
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

// The screen size a block's data holds between its flag and checksum, or 0.
std::size_t screenSizeOf(std::span<const std::uint8_t> data)
{
    const std::size_t inner =
        data.size() >= kFlagBytes + kChecksumBytes ? data.size() - kFlagBytes - kChecksumBytes : 0;
    return inner == kScreenBytes || inner == kPixelBytes ? inner : 0;
}

// A header's name with trailing blanks dropped; control codes become "?",
// so that a name never breaks a line of the saved list.
std::string headerName(std::span<const std::uint8_t> header)
{
    std::string name(reinterpret_cast<const char*>(header.data()) + 2, kTapeNameBytes);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return name;
}

// Calls f(index, data) for every block of the tape, in order.
template <class F>
void forEachBlock(libspectrum_tape* tape, F&& f)
{
    libspectrum_tape_iterator it;
    std::size_t index = 0;
    for (libspectrum_tape_block* b = libspectrum_tape_iterator_init(&it, tape); b != nullptr;
         b = libspectrum_tape_iterator_next(&it), ++index) {
        if (!f(index, blockData(b)))
            return;
    }
}

}  // namespace

SpectrumImageKind identifySpectrumImage(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    const libspectrum_id_t type = identify(fileName, bytes);
    if (isListedTape(type))
        return SpectrumImageKind::Tape;
    if (isListedSnapshot(type))
        return SpectrumImageKind::Snapshot;
    return SpectrumImageKind::None;
}

std::vector<TapeScreen> tapeScreens(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    const TapePtr tape = readTape(fileName, bytes);
    std::vector<TapeScreen> out;
    // The name of the last header so far; a header of ten blanks names
    // nothing, so its screens are named by block number too.
    std::string lastHeader;
    forEachBlock(tape.get(), [&](std::size_t index, std::span<const std::uint8_t> data) {
        if (isHeader(data)) {
            lastHeader = headerName(data);
            return true;
        }
        if (const std::size_t size = screenSizeOf(data)) {
            std::string name = lastHeader.empty() ? "Block " + std::to_string(index + 1) : lastHeader;
            out.push_back({index, std::move(name)});
        }
        return true;
    });
    return out;
}

std::vector<std::uint8_t> readTapeScreen(std::string_view fileName, std::span<const std::uint8_t> bytes,
                                         std::size_t block)
{
    const TapePtr tape = readTape(fileName, bytes);
    std::vector<std::uint8_t> screen;
    forEachBlock(tape.get(), [&](std::size_t index, std::span<const std::uint8_t> data) {
        if (index < block)
            return true;
        const std::size_t got = screenSizeOf(data);
        screen.assign(data.begin() + (got != 0 ? kFlagBytes : 0), data.begin() + (got != 0 ? kFlagBytes + got : 0));
        return false;
    });
    if (screen.empty())
        throw readError(fileName, "no screen in tape block " + std::to_string(block + 1));
    return screen;
}

std::vector<std::uint8_t> readSnapshotScreen(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    const libspectrum_id_t type = identify(fileName, bytes);
    if (!isListedSnapshot(type))
        throw readError(fileName, "not a Z80, SNA or SZX snapshot");
    if (type == LIBSPECTRUM_ID_SNAPSHOT_Z80 && !hasWholeZ80Header(bytes))
        throw readError(fileName, "snapshot header cut short");
    SnapPtr snap(libspectrum_snap_alloc());
    lastLibraryMessage.clear();
    if (libspectrum_snap_read(snap.get(), bytes.data(), bytes.size(), type, nullptr) != LIBSPECTRUM_ERROR_NONE)
        throw readError(fileName, libraryReason("damaged snapshot"));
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

}  // namespace pxw
