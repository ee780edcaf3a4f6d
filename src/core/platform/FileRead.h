// Reading input files as one fixed-size prefix or slice, failing with the
// texts the user knows from the error box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pxw {

// Reads at most maxBytes from the start of the file at path. A file shorter
// than that yields what it has. Throws PlatformError "File not found" or
// "File access denied" when the file cannot be opened, "Cannot open file
// %s: not a regular file" at once for a folder, named pipe, device or socket,
// "I/O error %d" when a read fails.
std::vector<std::uint8_t> readFilePrefix(const std::string& path, std::size_t maxBytes);

// Reads at most maxBytes starting at byte offset of the file at path; an
// offset at or past the end yields nothing. Same errors as readFilePrefix.
std::vector<std::uint8_t> readFileSlice(const std::string& path, std::uint64_t offset, std::size_t maxBytes);

// Opens the file at path for reading, with readFilePrefix's errors, and hands
// its descriptor to the caller, who closes it: for a library that reads the
// file itself.
int openFileForReading(const std::string& path);

// How many times the functions here have opened a file since the program
// started, so that tests can count the reads an operation makes.
std::uint64_t fileOpenCount();

}  // namespace pxw
