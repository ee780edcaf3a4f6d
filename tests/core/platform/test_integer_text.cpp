// Converting user and settings text to integers.
#include "core/platform/IntegerText.h"
#include "core/platform/PlatformError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace pxw {
namespace {

// Each text must convert to its value. Leading blanks and a sign are accepted, and so are leading
// zeros. Hexadecimal may be written with $, x, X or 0x, in either letter case.
TEST(IntegerText, ValidDecimalAndHexadecimal)
{
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // Eight hex digits are read as the 32-bit pattern, so $FFFFFFFF gives -1 and $80000000 gives
    // the minimum. A sign before the hex negates that pattern: -$FFFFFFFF is -(-1), which is 1.
    const Case cases[] = {
        {"0", 0},
        {"123", 123},
        {"0012", 12},
        {"   42", 42},
        {"+7", 7},
        {"-15", -15},
        {"-0", 0},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$FF", 255},
        {"$ff", 255},
        {"x10", 16},
        {"X1f", 31},
        {"0x7fffffff", std::numeric_limits<std::int32_t>::max()},
        {"0XaBcDeF", 0xABCDEF},
        {"$00000001", 1},
        {"$FFFFFFFF", -1},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"-$10", -16},
        {"+$10", 16},
        {"-$FFFFFFFF", 1},
        {"  -0x20", -32},
    };
    for (const Case& k : cases) {
        // The trace names the text that failed, since every case reports its failure from the one
        // EXPECT line below.
        SCOPED_TRACE(k.text);
        EXPECT_EQ(strToInt(k.text), k.expected);
    }
}

TEST(IntegerText, InvalidTextThrowsWithTheWholeText)
{
    // Leading blanks pass in the valid table, but a trailing blank fails, and so does a blank
    // after a sign or after $. Decimals outside the 32-bit range fail, and so does hex of nine
    // digits such as $123456789.
    const char* const cases[] = {
        "",
        " ",
        "+",
        "-",
        "12a",
        "1 2",
        "12 ",
        "$",
        "0x",
        "$G",
        "--1",
        "- 1",
        "1.5",
        "0x-1",
        "$123456789",
        "2147483648",
        "-2147483649",
        "99999999999999999999",
        "$ 1",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            const std::int32_t value = strToInt(text);
            // Reaching this line means strToInt returned instead of throwing, so the case fails
            // and shows the value it produced.
            ADD_FAILURE() << "converted to " << value;
        } catch (const PlatformError& e) {
            // The message quotes the whole input, so the empty text shows as ''.
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(IntegerText, ControlBytesAreEscapedSoTheMessageHoldsTheWholeText)
{
    using namespace std::string_view_literals;
    struct Case {
        // A string_view keeps the full length of texts with an embedded NUL, which a const char*
        // would end at.
        std::string_view text;
        const char* message;
    };
    // Each byte below 0x20, and 0x7F, is written as \x with two upper-case hex digits. An embedded
    // NUL therefore cannot end the message early. Space, backslash and high bytes are copied
    // unchanged.
    const Case cases[] = {
        {"1\0002"sv, "'1\\x002' is not a valid integer value"},
        {"\000"sv, "'\\x00' is not a valid integer value"},
        {"\t1"sv, "'\\x091' is not a valid integer value"},
        {"12\r\n"sv, "'12\\x0D\\x0A' is not a valid integer value"},
        {"\x1f\x7f"sv, "'\\x1F\\x7F' is not a valid integer value"},
        // Space, backslash and bytes above 0x7F are not control bytes.
        {" \\ ~\x80\xff"sv, "' \\ ~\x80\xff' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            const std::int32_t value = strToInt(c.text);
            ADD_FAILURE() << "converted to " << value;
        } catch (const PlatformError& e) {
            // EXPECT_STREQ stops at the first NUL. That is enough here because once the bytes are
            // escaped the expected messages hold none.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace pxw
