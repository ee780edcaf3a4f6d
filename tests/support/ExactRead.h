// A read of a whole file of known size for tests: the bytes a reader of the
// file's start sees, or the error a cut-short file gives.
#pragma once

#include "core/platform/FileRead.h"
#include "core/platform/PlatformError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pxw::test {

// Reads exactly size bytes from the start of the file at path, or throws
// "Read beyond end of file" when the file is shorter.
inline std::vector<std::uint8_t> readFileExact(const std::string& path, std::size_t size)
{
    std::vector<std::uint8_t> bytes = readFilePrefix(path, size);
    if (bytes.size() != size)
        throw PlatformError::readBeyondEndOfFile();
    return bytes;
}

}  // namespace pxw::test
