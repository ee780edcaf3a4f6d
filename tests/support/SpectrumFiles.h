// Tape images, snapshots, ZIP archives and compressed files made by code for
// the tests, the fuzz seeds and the benchmarks. Tapes and snapshots are laid
// out byte by byte from their formats; ZIP, gzip and bzip2 come from the
// libraries that write them.
#pragma once

#include <bzlib.h>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pxw::test {

using Bytes = std::vector<std::uint8_t>;

// A screen whose every byte says where it is: pixel bytes count up from
// seed, attributes are seed + row (so two screens of different seeds differ).
inline Bytes seededScreen(std::uint8_t seed, std::size_t size = 6912)
{
    Bytes s(size);
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<std::uint8_t>(i < 6144 ? (i * 7 + seed) : (seed + (i - 6144) / 32));
    return s;
}

// One TAP block: length word, flag, data, XOR checksum.
inline void appendTapBlock(Bytes& tap, std::uint8_t flag, const Bytes& data)
{
    const std::size_t length = data.size() + 2;
    tap.push_back(static_cast<std::uint8_t>(length));
    tap.push_back(static_cast<std::uint8_t>(length >> 8));
    std::uint8_t sum = flag;
    tap.push_back(flag);
    for (const std::uint8_t b : data) {
        tap.push_back(b);
        sum ^= b;
    }
    tap.push_back(sum);
}

// The 17 data bytes of a standard header: type, 10-character name, length,
// two parameters.
inline Bytes headerData(std::uint8_t type, const std::string& name, std::uint16_t length, std::uint16_t start = 16384)
{
    Bytes h{type};
    for (std::size_t i = 0; i < 10; ++i)
        h.push_back(static_cast<std::uint8_t>(i < name.size() ? name[i] : ' '));
    for (const std::uint16_t w : {length, start, std::uint16_t{32768}}) {
        h.push_back(static_cast<std::uint8_t>(w));
        h.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return h;
}

// A tape of: a BASIC header "loader" and its program, a CODE header "SCREEN"
// with a 6912-byte block (seed 1), a headerless 6912-byte block (seed 2),
// a 6144-byte block (seed 3).
inline Bytes sampleTap()
{
    Bytes tap;
    appendTapBlock(tap, 0x00, headerData(0, "loader", 5));
    appendTapBlock(tap, 0xFF, Bytes{1, 2, 3, 4, 5});
    appendTapBlock(tap, 0x00, headerData(3, "SCREEN", 6912));
    appendTapBlock(tap, 0xFF, seededScreen(1));
    appendTapBlock(tap, 0xFF, seededScreen(2));
    appendTapBlock(tap, 0xFF, seededScreen(3, 6144));
    return tap;
}

// A TZX of standard speed data blocks (ID 10): the blocks of a TAP image
// behind the TZX signature and version 1.20.
inline Bytes tzxOf(const Bytes& tap)
{
    Bytes tzx{'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};
    for (std::size_t at = 0; at + 2 <= tap.size();) {
        const std::size_t length = tap[at] | std::size_t{tap[at + 1]} << 8;
        tzx.insert(tzx.end(), {0x10, 0xE8, 0x03});  // pause 1000 ms
        tzx.insert(tzx.end(), tap.begin() + static_cast<std::ptrdiff_t>(at),
                   tap.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
        at += 2 + length;
    }
    return tzx;
}

// A 48K SNA snapshot: 27-byte register header (SP inside RAM), then the
// 48 KB from address 16384, whose start is the screen.
inline Bytes sna48(const Bytes& screen)
{
    Bytes sna(27 + 49152, 0);
    sna[23] = 0x00;
    sna[24] = 0x80;  // SP 0x8000
    sna[25] = 1;     // interrupt mode
    std::memcpy(sna.data() + 27, screen.data(), screen.size());
    return sna;
}

// A 128K SNA snapshot with the shadow screen (bank 7) selected: header,
// banks 5, 2 and the paged bank 0, PC, the 7FFD value, TR-DOS flag, then
// banks 1, 3, 4, 6, 7. Bank 5 holds normal, bank 7 shadow.
inline Bytes sna128Shadow(const Bytes& normal, const Bytes& shadow)
{
    const auto bank = [](const Bytes& screen) {
        Bytes b(16384, 0);
        std::memcpy(b.data(), screen.data(), screen.size());
        return b;
    };
    Bytes sna(27, 0);
    sna[23] = 0x00;
    sna[24] = 0x80;
    sna[25] = 1;
    const Bytes empty(16384, 0);
    for (const Bytes& b : {bank(normal), empty, empty})
        sna.insert(sna.end(), b.begin(), b.end());
    sna.insert(sna.end(), {0x00, 0x80, 0x08 /* bank 0 paged, shadow screen */, 0});
    for (const Bytes& b : {empty, empty, empty, empty, bank(shadow)})
        sna.insert(sna.end(), b.begin(), b.end());
    return sna;
}

// A version 1 Z80 snapshot of a 48K machine, uncompressed: 30-byte header
// (PC non-zero, byte 12 bit 5 clear), then the 48 KB from 16384.
inline Bytes z80v1(const Bytes& screen)
{
    Bytes z80(30 + 49152, 0);
    z80[6] = 0x00;
    z80[7] = 0x80;  // PC
    z80[8] = 0x00;
    z80[9] = 0x80;   // SP
    z80[12] = 0x02;  // border 1, not compressed
    std::memcpy(z80.data() + 30, screen.data(), screen.size());
    return z80;
}

// One SZX chunk: ID, length, data.
inline void appendSzxChunk(Bytes& szx, const char (&id)[5], const Bytes& data)
{
    szx.insert(szx.end(), id, id + 4);
    for (int i = 0; i < 4; ++i)
        szx.push_back(static_cast<std::uint8_t>(data.size() >> (8 * i)));
    szx.insert(szx.end(), data.begin(), data.end());
}

// An SZX snapshot of a 48K machine (version 1.4) whose RAM pages 5, 2 and 0
// are stored uncompressed (RAMP chunks: flags word, page, 16 KB), page 5
// starting with screen; chunks made by extra come before the pages.
inline Bytes szx48(const Bytes& screen, const std::function<void(Bytes&)>& extra = {})
{
    Bytes szx{'Z', 'X', 'S', 'T', 1, 4, 1 /* 48K */, 0};
    if (extra)
        extra(szx);
    for (const std::uint8_t page : {5, 2, 0}) {
        Bytes ramp{0, 0, page};
        ramp.resize(3 + 16384, 0);
        if (page == 5)
            std::memcpy(ramp.data() + 3, screen.data(), screen.size());
        appendSzxChunk(szx, "RAMP", ramp);
    }
    return szx;
}

// The Spectranet chunks of an SZX snapshot: its state (SNET), flash (SNEF)
// and RAM (SNER), the 128 KB of each stored zlib-compressed (flags byte 1,
// length, data), as emulators save them.
inline void appendSpectranetChunks(Bytes& szx)
{
    appendSzxChunk(szx, "SNET", Bytes(54, 0));
    const Bytes memory(0x20000, 0x5A);
    Bytes packed(compressBound(static_cast<uLong>(memory.size())));
    uLongf length = static_cast<uLongf>(packed.size());
    if (compress(packed.data(), &length, memory.data(), static_cast<uLong>(memory.size())) != Z_OK)
        throw std::runtime_error("compress");
    packed.resize(length);
    Bytes chunk{1};  // compressed
    for (int i = 0; i < 4; ++i)
        chunk.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    chunk.insert(chunk.end(), packed.begin(), packed.end());
    appendSzxChunk(szx, "SNEF", chunk);
    appendSzxChunk(szx, "SNER", chunk);
}

// A gzip file of bytes.
inline Bytes gzipOf(const Bytes& bytes)
{
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    Bytes out(deflateBound(&z, bytes.size()) + 32);
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A bzip2 file of bytes.
inline Bytes bzip2Of(const Bytes& bytes)
{
    unsigned length = static_cast<unsigned>(bytes.size() + bytes.size() / 100 + 600);
    Bytes out(length);
    if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &length,
                                 reinterpret_cast<char*>(const_cast<std::uint8_t*>(bytes.data())),
                                 static_cast<unsigned>(bytes.size()), 1, 0, 0) != BZ_OK)
        throw std::runtime_error("BZ2_bzBuffToBuffCompress");
    out.resize(length);
    return out;
}

// A ZIP archive written by libzip to path, holding members in order
// (deflated). Returns the archive's bytes.
inline void writeZip(const std::string& path, const std::vector<std::pair<std::string, Bytes>>& members)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("zip_open");
    for (const auto& [name, bytes] : members) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("zip_file_add");
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("zip_close");
}

// A ZIP of members that cannot be read, each a tape or snapshot by its name:
// locked.tap with a password, crc.tap stored with a wrong checksum, huge.z80
// declaring more than the unpack limit, and cut.tap, a tape cut before its
// first screen; when withScreen also good.scr, a screen that reads.
inline void writeDamagedMembersZip(const std::string& path, bool withScreen)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("zip_open");
    std::vector<Bytes> keep;
    keep.reserve(8);
    const auto add = [&](const std::string& name, Bytes bytes, bool encrypt, bool store) {
        keep.push_back(std::move(bytes));
        zip_source_t* source = zip_source_buffer(archive, keep.back().data(), keep.back().size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            throw std::runtime_error("zip_file_add");
        const auto at = static_cast<zip_uint64_t>(index);
        if (store && zip_set_file_compression(archive, at, ZIP_CM_STORE, 0) != 0)
            throw std::runtime_error("zip_set_file_compression");
        if (encrypt && zip_file_set_encryption(archive, at, ZIP_EM_TRAD_PKWARE, "pw") != 0)
            throw std::runtime_error("zip_file_set_encryption");
    };
    const Bytes tap = sampleTap();
    add("locked.tap", tap, true, false);
    Bytes marked = tap;
    marked.insert(marked.end(), {'C', 'R', 'C', 'M', 'A', 'R', 'K'});
    add("crc.tap", marked, false, true);
    add("huge.z80", Bytes((64u << 20) + 1, 0), false, false);
    add("cut.tap", Bytes(tap.begin(), tap.begin() + 40), false, false);
    if (withScreen)
        add("good.scr", seededScreen(5), false, false);
    if (zip_close(archive) != 0)
        throw std::runtime_error("zip_close");
    // Spoil the stored tape's data (not its checksum) where the mark is.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    const std::string zipBytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::size_t at = zipBytes.find("CRCMARK");
    if (at == std::string::npos)
        throw std::runtime_error("stored member not found");
    file.seekp(static_cast<std::streamoff>(at));
    file.put(static_cast<char>(zipBytes[at] ^ 0x01));
}

}  // namespace pxw::test
