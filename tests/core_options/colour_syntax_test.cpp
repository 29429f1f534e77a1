/*
 * Runs two parsers over tables of input and expected result: one reads a single colour, the other
 * a comma-separated list that becomes the four corners of a gradient. Each row is traced by its
 * input text, and a failed check does not stop the rows after it.
 */
#include "core_options/colour_syntax.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(ColourSyntax, ParsesTheUsualNotations)
{
    // A short hex form doubles each digit, so #f80 gives ff, 88, 00. Halves round up: hsl(120,
    // 100%, 25%) has a green of 0.5 * 255 = 127.5, hence 128. Hues wrap, so -120 is 240 and 480 is
    // 120. Six hex digits pass without the #, three do not.
    const struct
    {
        const char* text;
        std::optional<COLORREF> colour;
    } cases[] = {
        {"#f80", RGB(0xff, 0x88, 0x00)},
        {"#FfA", RGB(0xff, 0xff, 0xaa)},
        {"#12abEF", RGB(0x12, 0xab, 0xef)},
        {"12abef", RGB(0x12, 0xab, 0xef)},
        {" \tred ", RGB(255, 0, 0)},
        {"RebeccaPurple", RGB(0x66, 0x33, 0x99)},
        {"aliceblue", RGB(0xf0, 0xf8, 0xff)},
        {"yellowgreen", RGB(0x9a, 0xcd, 0x32)},
        {"grey", RGB(0x80, 0x80, 0x80)},
        {"bisque", RGB(0xff, 0xe4, 0xc4)}, // six letters, not hexadecimal
        {"rgb(255, 128, 0)", RGB(255, 128, 0)},
        {" RGB( 1,2 , 3 ) ", RGB(1, 2, 3)},
        {"rgb(127.5, 0, 0)", RGB(128, 0, 0)},
        {"hsl(0, 100%, 50%)", RGB(255, 0, 0)},
        {"hsl(120, 100%, 25%)", RGB(0, 128, 0)}, // CSS's green
        {"hsl(240deg, 100%, 50%)", RGB(0, 0, 255)},
        {"hsl(-120, 100%, 50%)", RGB(0, 0, 255)}, // round the circle
        {"hsl(480, 100%, 50%)", RGB(0, 255, 0)},
        {"hsl(30, 100%, 50%)", RGB(255, 128, 0)},
        {"hsl(0, 0%, 50%)", RGB(128, 128, 128)},
        {"hsl(270, 50%, 40%)", RGB(102, 51, 153)}, // rebeccapurple
        {"rgb(256, 0, 0)", std::nullopt},
        {"rgb(-1, 0, 0)", std::nullopt},
        {"rgb(1, 2)", std::nullopt},
        {"rgb(1, 2, 3, 4)", std::nullopt},
        {"rgb(1, 2, 3", std::nullopt},
        {"hsl(0, 100, 50%)", std::nullopt},
        {"hsl(0, 101%, 50%)", std::nullopt},
        {"hsl(x, 1%, 1%)", std::nullopt},
        {"f80", std::nullopt},
        {"#ff", std::nullopt},
        {"#ff00", std::nullopt},
        {"#1234567", std::nullopt},
        {"#red", std::nullopt},
        {"reddish", std::nullopt},
        {"transparent", std::nullopt},
        {"re d", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // An empty optional equals only another empty one, so a refused text cannot pass for
        // black.
        EXPECT_EQ(ParseColor(c.text), c.colour);
    }
}

TEST(ColourSyntax, OneTwoOrFourCorners)
{
    const COLORREF r = RGB(255, 0, 0), g = RGB(0, 0x80, 0), b = RGB(0, 0, 255), w = RGB(255, 255, 255);
    const struct
    {
        // Corners run TL, TR, BL, BR, so the pair red, #00f fills both rows as r, b. Commas inside
        // rgb() or hsl() do not split the list. A preset name counts only when it is the whole
        // list.
        const char* list;
        std::array<COLORREF, 4> corners;
        const char* error;
    } cases[] = {
        {"red", {r, r, r, r}, ""},
        {"red, #00f", {r, b, r, b}, ""},
        {" red ,green,\tblue , #fff", {r, g, b, w}, ""},
        {"rgb(255, 0, 0), hsl(240, 100%, 50%)", {r, b, r, b}, ""},
        {" Ocean ", {RGB(0x00, 0xc6, 0xff), RGB(0x00, 0x72, 0xff), RGB(0x00, 0xb8, 0x94), RGB(0x39, 0x49, 0xab)}, ""},
        {"sunset", {RGB(0xff, 0x4b, 0x2b), RGB(0xff, 0xb0, 0x00), RGB(0xc0, 0x30, 0x7a), RGB(0x70, 0x48, 0xe8)}, ""},
        {"sunset,red", {}, "malformed colour 'sunset' in --colors"},
        {"red,blue,green", {}, "--colors needs four colours TL,TR,BL,BR, two (left,right) or one, not 3"},
        {"red,blue,green,white,red", {}, "not 5"},
        {"red,,blue", {}, "malformed colour '' in --colors"},
        {"red, nope ,blue,white", {}, "malformed colour 'nope' in --colors"},
        {"", {}, "malformed colour ''"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        CornerList parsed = ParseCornerList(c.list);
        // An empty text is found in every message, so good lists are really checked by the branch
        // below.
        EXPECT_NE(parsed.error.message.find(c.error), std::string::npos) << parsed.error.message;
        // Rows that expect an error leave their corners as {}, which is never compared.
        if (*c.error == '\0') {
            EXPECT_EQ(parsed.error.message, "");
            EXPECT_EQ(parsed.corners, c.corners);
        }
    }
}

} // namespace
