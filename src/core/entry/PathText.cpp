/*
 * Splits paths at their last slash and dot, and compares or packs text with only a..z folded to
 * upper case; compareIgnoringCase and foldedWord fold through the same upper, so their orders
 * agree.
 */
#include "core/entry/PathText.h"

#include <algorithm>
#include <cstring>

namespace pxw {
namespace {

constexpr unsigned char upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

}  // namespace

std::string_view fileNamePart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view extensionOf(std::string_view path)
{
    const std::string_view name = fileNamePart(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string compressedContentName(std::string_view name)
{
    const std::string_view ext = extensionOf(name);
    // Drops only the last extension: "manic.tap.gz" gives "manic.tap", and a name with no dot
    // comes back whole.
    return std::string(name.substr(0, name.size() - ext.size()));
}

int compareIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    // Entries of one folder share long prefixes: skip equal bytes eight at a time.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        // A differing word only ends the skip; the byte loop rechecks it from i, as bytes
        // differing in case still count as equal.
        if (x != y)
            break;
    }
    for (; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const unsigned char x = upper(static_cast<unsigned char>(a[i]));
        const unsigned char y = upper(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When every shared byte is equal after folding, the shorter text orders first, so "ab"
    // precedes "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && compareIgnoringCase(a, b) == 0;
}

std::uint64_t foldedWord(std::string_view s, std::size_t from)
{
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t at = from + i;
        // Bytes past the end pack as zero: "ab" from 0 gives 0x4142 followed by six zero bytes.
        w = w << 8 | (at < s.size() ? upper(static_cast<unsigned char>(s[at])) : 0u);
    }
    return w;
}

}  // namespace pxw
