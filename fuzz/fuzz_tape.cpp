// Tape images (TAP, TZX, PZX; by extension or content)
// from any bytes to their entries and screens, the libraries' own code
// included. The first byte picks the file name.
#include "InnerCheck.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::array<std::string, 4> kNames{"f.tap", "f.tzx", "f.pzx", "f"};
    if (size == 0)
        return 0;
    checkInnerEntries(kNames[data[0] % kNames.size()], {data + 1, size - 1});
    return 0;
}
