// Text helpers for paths and names that every layer from the format table up
// uses: the parts of a path, and comparing names ignoring ASCII letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pxw {

// The text after the last "/" of a path (the whole path when it has none).
std::string_view fileNamePart(std::string_view path);

// The extension of a path: from its last "." when that comes after the last
// "/", else empty.
std::string_view extensionOf(std::string_view path);

// The name of the file inside a compressed file: its name without its last
// extension (".gz", ".bz2").
std::string compressedContentName(std::string_view name);

// Orders two entries ignoring the letter case of A..Z / a..z; other bytes
// compare by value. Negative, zero or positive like strcmp.
int compareIgnoringCase(std::string_view a, std::string_view b);

// True when a and b are equal once a..z are upper-cased.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// Eight bytes of s from position from, upper-cased as compareIgnoringCase
// compares them and packed most significant first (zero past the end), so
// that the integers of texts sharing their first from bytes order like the texts.
std::uint64_t foldedWord(std::string_view s, std::size_t from);

}  // namespace pxw
