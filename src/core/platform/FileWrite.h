// Writing a whole file so that readers see either the old file or the new
// one, never a part.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pxw {

// Writes bytes to a temporary file in path's folder and renames it over
// path. On failure the temporary file is removed, path is untouched, and
// PlatformError is thrown with the I/O text: "File access denied", "Disk
// full" or "I/O error %d" with the system's error number.
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace pxw
