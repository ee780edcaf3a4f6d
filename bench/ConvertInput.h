// Screens and TR-DOS disk images for the conversion benchmarks: pictures
// with the structure of drawn art (areas of one colour, dithering, text-like
// detail), different per seed, and disks that hold them as stored files.
#pragma once

#include "core/formats/StandardScreen.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace pxw::bench {

inline std::vector<char> artScreen(unsigned seed)
{
    std::vector<char> s(kScreenBytes);
    std::uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 24;
    };
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int c = 0; c < kScreenColumns; ++c) {
            std::uint8_t bits;
            const int band = (y / 16 + c / 4 + static_cast<int>(seed)) % 5;
            if (band == 0)
                bits = 0;  // plain paper
            else if (band == 1)
                bits = (y & 1) ? 0xAA : 0x55;  // dithering
            else if (band == 2)
                bits = static_cast<std::uint8_t>(next());  // detail
            else if (band == 3)
                bits = static_cast<std::uint8_t>(0xFF >> ((y + c) % 8));  // slopes
            else
                bits = 0xFF;  // plain ink
            s[pixelOffset(y, c)] = static_cast<char>(bits);
        }
    }
    for (std::size_t i = 0; i < kAttributeBytes; ++i)
        s[kPixelBytes + i] = static_cast<char>(((i / 32 + seed) % 8) << 3 | ((i / 3 + seed) % 8) | ((i / 64) % 2) << 6);
    return s;
}

// A 640 KB TR-DOS disk image holding count screens (at most 94) from track 1.
inline std::vector<char> trdDisk(unsigned firstSeed, int count)
{
    constexpr std::size_t kDiskBytes = 640 * 1024;
    constexpr std::size_t kSector = 256;
    std::vector<char> disk(kDiskBytes, 0);
    std::size_t offset = 4096;
    for (int k = 0; k < count && offset + kScreenBytes <= kDiskBytes; ++k) {
        char* r = &disk[static_cast<std::size_t>(k) * 16];
        const std::string name = "SCR" + std::to_string(k) + "     ";
        std::copy_n(name.begin(), 8, r);
        r[8] = 'C';
        r[11] = 0;
        r[12] = 27;  // 6912 bytes
        r[13] = 27;
        r[14] = static_cast<char>((offset / kSector) % 16);
        r[15] = static_cast<char>(offset / kSector / 16);
        const std::vector<char> screen = artScreen(firstSeed + static_cast<unsigned>(k));
        std::copy(screen.begin(), screen.end(), disk.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += 27 * kSector;
    }
    disk[2048 + 0xE7] = 0x10;
    return disk;
}

}  // namespace pxw::bench
