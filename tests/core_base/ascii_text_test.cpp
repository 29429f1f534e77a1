/*
 * Pins the ASCII-only text helpers: trimming, lowering, and three comparisons that ignore case,
 * run from one table.
 */
#include "core_base/ascii_text.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiText, TrimTakesOnlyBlanksAtTheEnds)
{
    EXPECT_EQ(Trim(" \t a b \t"), "a b");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("\r\nx\n"), "\r\nx\n"); // line ends are not blanks
}

TEST(AsciiText, CaseFoldsAsciiLettersOnly)
{
    // Bytes above 0x7F come through unchanged, and so do @ and [, the neighbours of A and Z, which
    // catch a range that is off by one.
    EXPECT_EQ(AsciiLowered("Shift_JIS \xC3\x84\x82\xA0[Z]@"), "shift_jis \xC3\x84\x82\xA0[z]@");
    struct Case
    {
        const char* text;
        const char* affix;
        bool equals, starts, ends;
    };
    // An empty affix starts and ends x without equalling it; app: is longer than app, so no
    // comparison may match.
    const Case cases[] = {
        {"APP:close", "app:", false, true, false}, {"app", "app:", false, false, false},
        {"Project.TWR", ".twr", false, false, true}, {"Ocean", "ocean", true, true, true}, {"x", "", false, true, true},
        {"\xC1\x42", "\xE1\x62", false, false, false}, // bytes above 0x7F have no case
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsIgnoringCase(c.text, c.affix), c.equals) << c.text << " " << c.affix;
        EXPECT_EQ(StartsWithIgnoringCase(c.text, c.affix), c.starts) << c.text << " " << c.affix;
        EXPECT_EQ(EndsWithIgnoringCase(c.text, c.affix), c.ends) << c.text << " " << c.affix;
    }
}

} // namespace
