// Writes the inputs of bench/convert.sh: PLAIN screen files in DIR/plain and
// DISKS disk images of PER_DISK screens each in DIR/disks, the screens of
// every kind variedScreen makes in turn.
// Usage: make_convert_input DIR PLAIN DISKS PER_DISK
#include "ConvertInput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_convert_input DIR PLAIN DISKS PER_DISK\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int plain = std::atoi(argv[2]);
    const int disks = std::atoi(argv[3]);
    const int perDisk = std::atoi(argv[4]);
    std::filesystem::create_directories(dir / "plain");
    std::filesystem::create_directories(dir / "disks");
    const auto write = [](const std::filesystem::path& p, const std::vector<char>& bytes) {
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    for (int k = 0; k < plain; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "s%04d.scr", k);
        write(dir / "plain" / name, pxw::bench::variedScreen(static_cast<unsigned>(k)));
    }
    for (int d = 0; d < disks; ++d) {
        char name[32];
        std::snprintf(name, sizeof name, "d%03d.trd", d);
        write(dir / "disks" / name,
              pxw::bench::trdDisk(static_cast<unsigned>(10000 + d * perDisk), perDisk, pxw::bench::variedScreen));
    }
    return 0;
}
