#include "core/platform/IntegerText.h"

#include "core/platform/PlatformError.h"

#include <string>

namespace pxw {
namespace {

constexpr std::size_t kMaxHexDigits = 8;
constexpr std::uint64_t kLargestPositive = 2147483647u;
constexpr std::uint64_t kLargestNegative = 2147483648u;

bool isDecimal(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, or -1 for any other character.
int hexValue(char c)
{
    if (isDecimal(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length of the hexadecimal prefix starting at i, or 0 when there is none.
std::size_t hexPrefixLength(std::string_view s, std::size_t i)
{
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X'))
        return 1;
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X'))
        return 2;
    return 0;
}

}  // namespace

std::int32_t strToInt(std::string_view text)
{
    const auto invalid = [text] { return PlatformError::invalidInteger(std::string(text)); };
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        throw invalid();
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;

    std::uint32_t magnitude = 0;
    if (const std::size_t prefix = hexPrefixLength(text, i)) {
        i += prefix;
        const std::string_view digits = text.substr(i);
        if (digits.empty() || digits.size() > kMaxHexDigits)
            throw invalid();
        for (const char c : digits) {
            const int v = hexValue(c);
            if (v < 0)
                throw invalid();
            magnitude = magnitude << 4 | static_cast<std::uint32_t>(v);
        }
        // A hexadecimal value is a bit pattern, so "$FFFFFFFF" is -1 and the
        // sign negates that pattern modulo 2^32.
    } else {
        const std::string_view digits = text.substr(i);
        if (digits.empty())
            throw invalid();
        const std::uint64_t limit = negative ? kLargestNegative : kLargestPositive;
        std::uint64_t value = 0;
        for (const char c : digits) {
            if (!isDecimal(c))
                throw invalid();
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            if (value > limit)
                throw invalid();
        }
        magnitude = static_cast<std::uint32_t>(value);
    }
    // Unsigned negation wraps, which also yields -2147483648 for its magnitude.
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace pxw
