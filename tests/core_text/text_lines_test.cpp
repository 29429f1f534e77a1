/*
 * Checks two ways of cutting one text into lines. SplitLines and SplitLineViews cut at CR LF alone
 * and keep the empty piece after a last break; SplitTextFileLines cuts at LF, takes a CR before it
 * along, and adds no line after a last break. JoinLines must rebuild the text from the views.
 */
#include "core_text/text_lines.h"
#include "support/lone_line_break_cases.h"

#include <gtest/gtest.h>

namespace {

// In "a\r\r\nb\r" only the second CR pairs with the LF, so the first stays in its line, "a\r". Two
// breaks alone make three empty lines.
TEST(TextLines, SplitLikeTheEditControl)
{
    const struct
    {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"\r\n\r\n", {"", "", ""}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\r\nb\r", {"a\r", "b\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

// Only a CR LF pair ends a line of the edit; as a text file the same bytes
// end lines at LF.
TEST(TextLines, LoneCrAndLfAreCharactersOfTheirLine)
{
    for (const LoneLineBreakCase& c : LoneLineBreakCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitLines(c.text), c.lines);
        const std::vector<std::string_view> views = SplitLineViews(c.text);
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.lines);
        const std::vector<std::string_view> fileLines = SplitTextFileLines(c.text);
        EXPECT_EQ(std::vector<std::string>(fileLines.begin(), fileLines.end()), c.textFileLines);
        EXPECT_EQ(JoinLines(views), c.text);
    }
}

// Only one final break is dropped: "a\nb\n\n" keeps an empty third line.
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
