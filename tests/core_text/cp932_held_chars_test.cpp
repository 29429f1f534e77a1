#include "core_text/code_page.h"
#include "core_text/cp932_held_chars.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Utf8(char32_t c)
{
    if (c < 0x80)
        return {char(c)};
    if (c < 0x800)
        return {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
    return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
}

// The table says of every character of the plane what the conversions do
// with it alone: held in one or two bytes when it comes back as itself,
// otherwise not held; nothing beyond the plane is held.
TEST(Cp932HeldChars, EveryCharacterAsTheConversionsTreatIt)
{
    const Cp932HeldChars& held = Cp932HeldChars::Get();
    int counts[3] = {};
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            EXPECT_EQ(held.Bytes(c), 0) << std::hex << unsigned(c);
            continue;
        }
        const std::string utf8 = Utf8(c);
        const std::string cp932 = Cp932FromUtf8(utf8);
        const int expected = Utf8FromCp932(cp932) == utf8 ? int(cp932.size()) : 0;
        ASSERT_EQ(held.Bytes(c), expected) << std::hex << unsigned(c);
        ++counts[expected];
    }
    // ASCII, the half-width katakana, the single bytes that round-trip
    // through code points of their own, and the double-byte characters.
    EXPECT_EQ(counts[1], 128 + 63 + 5);
    EXPECT_GT(counts[2], 7000);
    EXPECT_EQ(held.Bytes(0x1F600), 0);
    EXPECT_EQ(held.Bytes(0x10FFFF), 0);
}

} // namespace
