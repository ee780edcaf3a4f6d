// Screens, TR-DOS disk images, SCL archives and Hobeta files made by code
// for tests (plain C++, usable by the core tests and the window tests alike).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pxw::test {

using Bytes = std::vector<std::uint8_t>;

// A 6912-byte screen with a pattern that differs per seed: varied pixels,
// inks, papers and bright bits; flash bits only when flash is set.
inline Bytes patternScreen(int seed, bool flash = false)
{
    Bytes s(6912);
    for (std::size_t i = 0; i < 6144; ++i)
        s[i] = static_cast<std::uint8_t>((i * 37 + static_cast<std::size_t>(seed) * 11 + i / 256) & 0xFF);
    for (std::size_t i = 0; i < 768; ++i) {
        auto a = static_cast<std::uint8_t>((i * 13 + static_cast<std::size_t>(seed) * 5) & 0x7F);
        if (flash && i % 3 == 0)
            a |= 0x80;
        s[6144 + i] = a;
    }
    return s;
}

// A stored file of a disk image: its 8-byte name (padded with blanks when
// shorter) and its bytes.
struct StoredFile {
    std::string name;
    Bytes data;
};

// A TR-DOS disk image holding files one after another from track 1 (byte
// 4096), each taking whole sectors; its catalogue records them in order.
inline Bytes trdImage(const std::vector<StoredFile>& files)
{
    constexpr std::size_t kSector = 256;
    Bytes image(4096, 0);
    std::size_t offset = 4096;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const StoredFile& f = files[k];
        const std::size_t sectors = (f.data.size() + kSector - 1) / kSector;
        std::uint8_t* r = &image[k * 16];
        std::string name = f.name;
        name.resize(8, ' ');
        for (std::size_t i = 0; i < 8; ++i)
            r[i] = static_cast<std::uint8_t>(name[i]);
        r[8] = 'C';
        r[11] = static_cast<std::uint8_t>(f.data.size() & 0xFF);
        r[12] = static_cast<std::uint8_t>(f.data.size() >> 8);
        r[13] = static_cast<std::uint8_t>(sectors);
        r[14] = static_cast<std::uint8_t>((offset / kSector) % 16);
        r[15] = static_cast<std::uint8_t>(offset / kSector / 16);
        image.resize(offset + sectors * kSector, 0);
        std::copy(f.data.begin(), f.data.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += sectors * kSector;
    }
    image[2048 + 0xE7] = 0x10;  // TR-DOS marker in the disk information sector
    return image;
}

// An SCL archive of files: its signature, a record per file (name, type
// 'C', start, length, sectors), then each file's bytes in whole sectors.
inline Bytes sclArchive(const std::vector<StoredFile>& files)
{
    constexpr std::size_t kSector = 256;
    Bytes out{'S', 'I', 'N', 'C', 'L', 'A', 'I', 'R', static_cast<std::uint8_t>(files.size())};
    Bytes data;
    for (const StoredFile& f : files) {
        const std::size_t sectors = (f.data.size() + kSector - 1) / kSector;
        std::string name = f.name;
        name.resize(8, ' ');
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), {'C', 0, 0x40, static_cast<std::uint8_t>(f.data.size() & 0xFF),
                               static_cast<std::uint8_t>(f.data.size() >> 8), static_cast<std::uint8_t>(sectors)});
        data.insert(data.end(), f.data.begin(), f.data.end());
        data.resize(data.size() + (sectors * kSector - f.data.size()), 0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A Hobeta file of f: its 17-byte header (name, type 'C', start, length,
// whole sectors, checksum), then its bytes in whole sectors.
inline Bytes hobetaFile(const StoredFile& f)
{
    const std::size_t sectors = (f.data.size() + 255) / 256;
    std::string name = f.name;
    name.resize(8, ' ');
    Bytes out(name.begin(), name.end());
    out.insert(out.end(), {'C', 0, 0x40, static_cast<std::uint8_t>(f.data.size() & 0xFF),
                           static_cast<std::uint8_t>(f.data.size() >> 8), 0, static_cast<std::uint8_t>(sectors)});
    unsigned sum = 0;
    for (const std::uint8_t b : out)
        sum += b;
    const unsigned checksum = (sum * 257 + 105) & 0xFFFF;
    out.push_back(static_cast<std::uint8_t>(checksum & 0xFF));
    out.push_back(static_cast<std::uint8_t>(checksum >> 8));
    out.insert(out.end(), f.data.begin(), f.data.end());
    out.resize(17 + sectors * 256, 0);
    return out;
}

}  // namespace pxw::test
