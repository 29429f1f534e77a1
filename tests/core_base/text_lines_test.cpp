/*
 * Pins two ways to split text into lines, which differ in whether a final line break opens one
 * more, empty line.
 */
#include "core_base/text_lines.h"

#include <gtest/gtest.h>

namespace {

// A lone \r is text: in a\r\r\nb\r the break takes the second \r, while the first and the last
// stay in their lines.
TEST(TextLines, SplitLikeTheEditControl)
{
    const struct
    {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"\n", {"", ""}},
        {"\r\n\r\n", {"", "", ""}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\r\nb\r", {"a\r", "b\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

// Only one final break is absorbed, so a\nb\n\n still yields an empty third line.
TEST(TextLines, TextFileFinalLineBreakEndsTheLastLine)
{
    const struct
    {
        std::string text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {""}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n\n", {"a", "b", ""}},
        {"a\r", {"a\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(SplitTextFileLines(c.text), c.lines);
    }
}

} // namespace
