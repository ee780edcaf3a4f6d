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

// Screens of the kinds a collection holds, one kind per seed in turn, each
// different per seed: drawn art (artScreen), noise (every byte random),
// text (glyph-like cells in lines with gaps, one or two colour pairs), large
// flat areas (a few filled boxes and circles on plain paper), patterns
// (checks, stripes and dithers of varied density in coloured bands) and an
// ordered dither of a gradient over colour bars.
inline constexpr unsigned kScreenKinds = 6;

inline std::vector<char> variedScreen(unsigned seed)
{
    const unsigned kind = seed % kScreenKinds;
    if (kind == 0)
        return artScreen(seed / kScreenKinds);
    std::vector<char> s(kScreenBytes, 0);
    std::uint32_t state = seed * 2246822519u + 7;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const auto set = [&s](int y, int c, std::uint8_t bits) { s[pixelOffset(y, c)] = static_cast<char>(bits); };
    const auto attr = [&s](int row, int c, unsigned a) {
        s[kPixelBytes + static_cast<std::size_t>(row * 32 + c)] = static_cast<char>(a);
    };
    switch (kind) {
    case 1:  // noise
        for (auto& b : s)
            b = static_cast<char>(next());
        break;
    case 2: {  // text
        const unsigned paper = next() % 8;
        const unsigned ink = (paper + 1 + next() % 7) % 8;
        const unsigned second = (ink + 1 + next() % 6) % 8 == paper ? ink : (ink + 1 + next() % 6) % 8;
        for (int row = 0; row < 24; ++row) {
            const bool blank = next() % 5 == 0;
            const int length = static_cast<int>(next() % 33);
            for (int c = 0; c < 32; ++c) {
                attr(row, c, paper << 3 | (row < 2 ? second : ink) | (row == 0 ? 0x40 : 0));
                const bool space = blank || c >= length || next() % 6 == 0;
                for (int line = 0; line < 8; ++line) {
                    std::uint8_t bits = 0;
                    if (!space && line > 0 && line < 7)
                        bits = static_cast<std::uint8_t>(next() & 0x7E);  // a glyph in the cell's middle
                    set(row * 8 + line, c, bits);
                }
            }
        }
        break;
    }
    case 3: {  // large flat areas
        const unsigned paper = next() % 8;
        for (int row = 0; row < 24; ++row)
            for (int c = 0; c < 32; ++c)
                attr(row, c, paper << 3 | (paper + 4) % 8);
        for (int shape = 0; shape < 4; ++shape) {
            const int x0 = static_cast<int>(next() % 200);
            const int y0 = static_cast<int>(next() % 150);
            const int w = 16 + static_cast<int>(next() % 96);
            const int h = 16 + static_cast<int>(next() % 64);
            const bool circle = next() % 2 == 0;
            const unsigned colour = next() % 8;
            for (int y = y0; y < std::min(y0 + h, kScreenHeight); ++y) {
                for (int x = x0; x < std::min(x0 + w, 256); ++x) {
                    const int dx = 2 * (x - x0) - w;
                    const int dy = 2 * (y - y0) - h;
                    if (circle && dx * dx * h * h + dy * dy * w * w > w * w * h * h)
                        continue;
                    s[pixelOffset(y, x / 8)] = static_cast<char>(s[pixelOffset(y, x / 8)] | (0x80 >> (x % 8)));
                    if (shape == 0)
                        attr(y / 8, x / 8, paper << 3 | colour | 0x40);
                }
            }
        }
        break;
    }
    case 4: {  // patterns in bands
        for (int band = 0; band < 6; ++band) {
            const unsigned pattern = next() % 5;
            const unsigned a = next() % 64 | (next() % 2) << 6;
            for (int y = band * 32; y < band * 32 + 32; ++y) {
                for (int c = 0; c < 32; ++c) {
                    static constexpr std::uint8_t kBits[5][2] = {
                        {0xAA, 0x55}, {0xFF, 0x00}, {0xCC, 0x33}, {0x88, 0x22}, {0xF0, 0xF0}};
                    set(y, c, kBits[pattern][y % 2]);
                    if (y % 8 == 0)
                        attr(y / 8, c, c < 16 ? a : (a + 9) % 64);
                }
            }
        }
        break;
    }
    default: {  // a dithered gradient over colour bars
        static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        const int offset = static_cast<int>(next() % 64);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int c = 0; c < 32; ++c) {
                std::uint8_t bits = 0;
                for (int b = 0; b < 8; ++b) {
                    const int x = c * 8 + b;
                    const int level = ((x + offset) * 17 / 256 + y / 48) % 17;
                    if (level > kBayer[y % 4][x % 4])
                        bits = static_cast<std::uint8_t>(bits | (0x80 >> b));
                }
                set(y, c, bits);
                if (y % 8 == 0)
                    attr(y / 8, c, (static_cast<unsigned>(c / 4) % 8) | ((static_cast<unsigned>(y / 48) + 7) % 8) << 3);
            }
        }
        break;
    }
    }
    return s;
}

// A 640 KB TR-DOS disk image holding count screens (at most 94) from track 1,
// made by screen from consecutive seeds.
inline std::vector<char> trdDisk(unsigned firstSeed, int count, std::vector<char> (*screen)(unsigned) = artScreen)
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
        const std::vector<char> bytes = screen(firstSeed + static_cast<unsigned>(k));
        std::copy(bytes.begin(), bytes.end(), disk.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += 27 * kSector;
    }
    disk[2048 + 0xE7] = 0x10;
    return disk;
}

}  // namespace pxw::bench
