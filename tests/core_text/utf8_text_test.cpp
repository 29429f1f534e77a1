/*
 * Checks DecodeUtf8 on single sequences and FindInvalidUtf8 on whole texts. The first table sets
 * valid sequences beside overlong, surrogate, out-of-range and cut-off ones; the second gives the
 * place where the first bad byte must be found.
 */
#include "core_text/utf8_text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Utf8Text, DecodesOnlyTheShortestFormOfScalarValues)
{
    const struct
    {
        std::string bytes;
        char32_t codePoint;
        // The bytes to step over. An invalid sequence gives 1 however long it looks, so decoding
        // resumes at the very next byte: after E3 81 "a", the "a" is not swallowed.
        int size;
        bool valid;
    } cases[] = {
        {"a", U'a', 1, true},
        {"\xC3\xA9", 0xE9, 2, true},
        {"\xE3\x81\x82", 0x3042, 3, true},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        {"\xED\x9F\xBF", 0xD7FF, 3, true},
        {"\xEE\x80\x80", 0xE000, 3, true},
        {"\x80", 0xFFFD, 1, false}, // a continuation byte alone
        {"\xC0\xAF", 0xFFFD, 1, false}, // overlong
        {"\xC1\xBF", 0xFFFD, 1, false},
        {"\xE0\x9F\xBF", 0xFFFD, 1, false}, // overlong
        {"\xF0\x8F\xBF\xBF", 0xFFFD, 1, false}, // overlong
        {"\xED\xA0\x80", 0xFFFD, 1, false}, // a surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1, false}, // above U+10FFFF
        {"\xF5\x80\x80\x80", 0xFFFD, 1, false},
        {"\xFF", 0xFFFD, 1, false},
        {"\xE3\x81", 0xFFFD, 1, false}, // cut off
        {"\xE3\x81"
         "a",
            0xFFFD, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const Utf8Decoded d = DecodeUtf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(d.codePoint, c.codePoint);
        EXPECT_EQ(d.size, c.size);
        EXPECT_EQ(d.valid, c.valid);
    }
}

TEST(Utf8Text, FindsTheFirstInvalidByteByLineAndCharacter)
{
    const struct
    {
        std::string text;
        // Both count from 1, and the column counts characters, not bytes: two three-byte
        // characters and "x" put the stray 80 in column 4, though it is the eighth byte. The line
        // starts anew after LF.
        std::size_t line, column; // 0: valid
    } cases[] = {
        {"", 0, 0},
        {"plain ascii text, longer than eight bytes\nand a second line\n", 0, 0},
        {"caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80", 0, 0},
        {"\xFF", 1, 1},
        {"ab\xFF", 1, 3},
        {"\xE3\x81\x82\xE3\x81\x82x\x80", 1, 4},
        {"first line\n\xC3\xA9t\xC3\xA9\nthird \xED\xA0\x80 line", 3, 7},
        {"0123456789abcdef\n0123456789\xC0\xAF", 2, 11},
        {"ends cut \xF0\x9F\x98", 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const auto at = FindInvalidUtf8(c.text);
        ASSERT_EQ(at.has_value(), c.line != 0);
        if (at) {
            EXPECT_EQ(at->line, c.line);
            EXPECT_EQ(at->column, c.column);
        }
    }
}

} // namespace
