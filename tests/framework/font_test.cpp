/*
 * Checks the conversion between LOGFONT records and QFont in both directions, the installed
 * families that stand in for Windows faces, and how CFont takes point sizes and refuses bad
 * records. The record is the reference throughout: a face may be drawn with another family, yet
 * converting back must give the name it came with.
 */
#include "core_text/code_page.h"
#include "framework/font.h"
#include "framework/screen_dpi.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <climits>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Kept in UTF-8 with full-width letters; records need it converted to code page 932 first, while
// CreatePointFont takes it as a QString.
const char* const kGothic = "ＭＳ Ｐゴシック";

LOGFONT Font(const std::string& face, std::int32_t height, std::int32_t weight)
{
    LOGFONT lf;
    lf.setFaceName(face);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = 1;
    return lf;
}

TEST(FontMapping, LogFontQFontLogFontKeepsTheMappedFields)
{
    LOGFONT italic = Font(Cp932FromUtf8(kGothic), -16, 700);
    italic.lfItalic = 1;
    LOGFONT lines = Font("DejaVu Sans", -13, 400);
    lines.lfUnderline = 1;
    lines.lfStrikeOut = 1;
    LOGFONT mono = Font("FixedSys", -19, 400);
    mono.lfPitchAndFamily = 0x31; // fixed pitch, modern family
    // Between them the three records cover weight, slant, underline, strikeout and pitch, so a
    // field dropped in either direction breaks the comparison.
    for (const LOGFONT& lf : {italic, lines, mono}) {
        SCOPED_TRACE(lf.faceName());
        const QFont qf = QFontFromLogFont(lf);
        // Holds for negative heights only, where the size without its sign is the pixel size.
        EXPECT_EQ(qf.pixelSize(), -lf.lfHeight);
        EXPECT_EQ(LogFontFromQFont(qf), lf);
    }
    // The requested face stays first in the list of families, which lets the way back find its
    // name.
    EXPECT_EQ(QFontFromLogFont(italic).families().first(), QString::fromUtf8(kGothic));
    EXPECT_TRUE(QFontFromLogFont(mono).fixedPitch());
}

// In a LOGFONT a weight of 0 leaves the choice open, while QFont needs a definite weight.
TEST(FontMapping, ZeroWeightIsNormal) { EXPECT_EQ(QFontFromLogFont(Font("Sans", -12, 0)).weight(), QFont::Normal); }

TEST(FontMapping, WindowsFacesShowAsInstalledFamiliesOfTheirKind)
{
    const struct
    {
        const char* face;
        const char* family;
        bool fixed;
    } cases[] = {
        {"ＭＳ Ｐゴシック", "Noto Sans CJK JP", false},
        {"MS PGothic", "Noto Sans CJK JP", false},
        {"ＭＳ ゴシック", "Noto Sans Mono CJK JP", true},
        {"MS Gothic", "Noto Sans Mono CJK JP", true},
        {"ＭＳ 明朝", "Noto Serif CJK JP", false},
        {"ＭＳ Ｐ明朝", "Noto Serif CJK JP", false},
        {"MS Mincho", "Noto Serif CJK JP", false},
        {"FixedSys", "Noto Sans Mono CJK JP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        const LOGFONT lf = Font(Cp932FromUtf8(c.face), -16, 0);
        // QFontInfo tells which family was really matched, where QFont would only repeat the
        // request.
        const QFontInfo info(QFontFromLogFont(lf));
        EXPECT_EQ(info.family(), QString::fromUtf8(c.family));
        // Latin letters of one width, as fixed-width faces have them.
        const QFontMetrics fm(QFontFromLogFont(lf));
        // Compared with the flag in both directions: a proportional face must give i and W
        // different widths.
        EXPECT_EQ(fm.horizontalAdvance(QLatin1Char('i')) == fm.horizontalAdvance(QLatin1Char('W')), c.fixed);
        // The font still names the face it was given.
        EXPECT_EQ(LogFontFromQFont(QFontFromLogFont(lf)).faceName(), lf.faceName());
    }
}

TEST(FontObject, PointFontUsesThePixelsPerInch)
{
    CFont f;
    // Sizes are in tenths of a point: 90 * 96 / 720 = 12 pixels, stored as -12.
    ASSERT_TRUE(f.CreatePointFont(90, QString::fromUtf8(kGothic), 96));
    EXPECT_EQ(f.GetLogFont().lfHeight, -12);
    EXPECT_EQ(f.GetLogFont().faceName(), Cp932FromUtf8(kGothic));
    EXPECT_EQ(f.GetQFont().pixelSize(), 12);

    SetScreenLogPixelsYOverride(120);
    EXPECT_EQ(GetScreenLogPixelsY(), 120);
    // Without a resolution argument the screen's value counts, here the 120 set above: 140 * 120 /
    // 720 = 23.33, cut to 23.
    ASSERT_TRUE(f.CreatePointFont(140, QStringLiteral("FixedSys")));
    EXPECT_EQ(f.GetLogFont().lfHeight, -23);
    // Zero takes the override away, so that later tests in the same process see the real screen
    // value again.
    SetScreenLogPixelsYOverride(0);
    EXPECT_GT(GetScreenLogPixelsY(), 0);
}

TEST(FontObject, DamagedRecordsMakeNoFont)
{
    LOGFONT unterminated = Font("x", -12, 400);
    // Fills the whole array, leaving no terminating zero for a reader of the name to stop at.
    std::memset(unterminated.lfFaceName, 'a', sizeof unterminated.lfFaceName);
    // The weights 1001 and -1 lie just outside the range 0 to 1000. INT_MIN has no positive
    // counterpart in an int, so its sign cannot simply be turned. A positive height is a valid
    // cell height.
    const struct
    {
        const char* name;
        LOGFONT lf;
        bool usable;
    } cases[] = {
        {"ordinary", Font("FixedSys", -19, 400), true},
        {"cell height", Font("FixedSys", 19, 0), true},
        {"empty face", Font("", -12, 400), false},
        {"unterminated face", unterminated, false},
        {"weight too big", Font("Sans", -12, 1001), false},
        {"negative weight", Font("Sans", -12, -1), false},
        {"huge height", Font("Sans", -100000, 400), false},
        {"most negative height", Font("Sans", INT_MIN, 400), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFont f;
        // Gives the object a good font first, so that a refused record has something to leave
        // untouched.
        ASSERT_TRUE(f.CreatePointFont(120, QStringLiteral("Sans"), 96));
        const LOGFONT before = f.GetLogFont();
        EXPECT_EQ(f.CreateFontIndirect(c.lf), c.usable);
        EXPECT_EQ(f.GetLogFont(), c.usable ? c.lf : before);
    }
}

} // namespace
