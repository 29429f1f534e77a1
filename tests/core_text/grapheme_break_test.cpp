#include "core_text/grapheme_breaker.h"
#include "core_text/unicode_properties.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The database's own conformance cases: each line is a sequence of code
// points with "÷" (a boundary) or "×" (none) between them and at both ends.
TEST(GraphemeBreaker, FindsEveryBoundaryOfTheDatabasesTestFile)
{
    std::ifstream in(TINTWR_UCD_GRAPHEME_TEST);
    ASSERT_TRUE(in) << TINTWR_UCD_GRAPHEME_TEST;
    std::string line;
    std::getline(in, line);
    // The tables and the test file must be of one version.
    EXPECT_EQ(line, std::string("# GraphemeBreakTest-") + UnicodeVersion() + ".txt");
    int cases = 0, lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string body = line.substr(0, line.find('#'));
        std::istringstream tokens(body);
        std::string token;
        std::vector<char32_t> text;
        std::vector<bool> boundaries; // before each code point, then at the end
        while (tokens >> token) {
            if (token == "\xC3\xB7" || token == "\xC3\x97")
                boundaries.push_back(token == "\xC3\xB7");
            else
                text.push_back(char32_t(std::stoul(token, nullptr, 16)));
        }
        if (text.empty())
            continue;
        ASSERT_EQ(boundaries.size(), text.size() + 1) << "line " << lineNo;
        ++cases;
        GraphemeBreaker breaker;
        std::string found = "\xC3\xB7";
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool boundary = breaker.Next(UnicodeProperties(text[i]));
            if (i > 0)
                found += boundary ? " \xC3\xB7" : " \xC3\x97";
        }
        std::string expected = "\xC3\xB7";
        for (std::size_t i = 1; i < text.size(); ++i)
            expected += boundaries[i] ? " \xC3\xB7" : " \xC3\x97";
        EXPECT_EQ(found, expected) << "line " << lineNo << ": " << line;
        EXPECT_TRUE(boundaries.front() && boundaries.back()) << "line " << lineNo;
    }
    EXPECT_GT(cases, 500);
}

TEST(UnicodeProperties, TellWideCharactersAndPictographs)
{
    const struct
    {
        char32_t c;
        bool wide;
        bool pictograph;
        GraphemeBreak breakProperty;
    } cases[] = {
        {U'a', false, false, GraphemeBreak::Other},
        {U'\r', false, false, GraphemeBreak::CR},
        {0x0301, false, false, GraphemeBreak::Extend}, // combining acute accent
        {0x3042, true, false, GraphemeBreak::Other}, // あ
        {0xFF21, true, false, GraphemeBreak::Other}, // fullwidth A
        {0xFF71, false, false, GraphemeBreak::Other}, // half-width katakana
        {0xFF9E, false, false, GraphemeBreak::Extend}, // half-width voiced sound mark
        {0x2500, false, false, GraphemeBreak::Other}, // box drawing, ambiguous width
        {0x1F600, true, true, GraphemeBreak::Other}, // grinning face
        {0x2764, false, true, GraphemeBreak::Other}, // heavy black heart, text by default
        {0x1F1EF, false, false, GraphemeBreak::RegionalIndicator},
        {0x200D, false, false, GraphemeBreak::ZWJ},
        {0xFE0F, false, false, GraphemeBreak::Extend},
        {0x1100, true, false, GraphemeBreak::L},
        {0xAC00, true, false, GraphemeBreak::LV},
        {0x9FFF, true, false, GraphemeBreak::Other}, // unassigned in a wide block
        {0x3FFFD, true, false, GraphemeBreak::Other}, // unassigned in plane 3
        {0x10FFFF, false, false, GraphemeBreak::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(unsigned(c.c)));
        const std::uint8_t p = UnicodeProperties(c.c);
        EXPECT_EQ((p & kWide) != 0, c.wide);
        EXPECT_EQ((p & kExtendedPictographic) != 0, c.pictograph);
        EXPECT_EQ(GraphemeBreakOf(p), c.breakProperty);
    }
}

} // namespace
