// The integer conversion used for text typed by the user and read from the
// settings file.
#pragma once

#include <cstdint>
#include <string_view>

namespace pxw {

// Converts text to a 32-bit integer: leading blanks, an optional sign, then
// decimal digits (the value must fit in 32 bits) or hexadecimal digits after
// "$", "x", "X", "0x" or "0X" (at most 8, taken as a 32-bit pattern).
// Anything else, trailing blanks included, throws PlatformError
// "'<text>' is not a valid integer value" (control bytes escaped as \xHH).
std::int32_t strToInt(std::string_view text);

}  // namespace pxw
