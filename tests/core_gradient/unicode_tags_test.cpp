#include "core_gradient/tags_writer.h"
#include "core_text/code_page.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Corners = std::array<COLORREF, 4>;

std::string WriteUnicode(const std::vector<std::string_view>& lines, const Corners& corners, TagsStyle style = {})
{
    std::string out;
    StringSink sink(out);
    WriteUnicodeTagsText(lines, corners, style, sink);
    return out;
}

std::string Font(const std::string& color, const std::string& text)
{
    return "<font color=\"#" + color + "0000\">" + text + "</font>";
}

// Black on the left, red on the right, so that each piece's red tells the
// column it ends on: the line's columns are 0 to W - 1.
const Corners kBlackToRed = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 0), RGB(255, 0, 0)};

TEST(UnicodeTags, KeepsEveryCharacterAsOnePiecePerClusterOverItsColumns)
{
    const struct
    {
        const char* name;
        std::string line;
        std::string expected; // without the line break
    } cases[] = {
        // The accent belongs to its e and adds no column: four columns.
        {"combining accent", "cafe\xCC\x81",
            Font("00", "c") + Font("55", "a") + Font("aa", "f") + Font("ff", "e\xCC\x81")},
        // CP932 holds the arrow in two bytes, so two columns, coloured by
        // the second, as a double-byte character is.
        {"arrow, held by CP932",
            "a\xE2\x86\x92"
            "b",
            Font("00", "a") + Font("aa", "\xE2\x86\x92") + Font("ff", "b")},
        {"box drawing, held by CP932", "\xE2\x94\x80\xE2\x94\x80",
            Font("55", "\xE2\x94\x80") + Font("ff", "\xE2\x94\x80")},
        // Wide: two columns.
        {"emoji",
            "a\xF0\x9F\x98\x80"
            "b",
            Font("00", "a") + Font("aa", "\xF0\x9F\x98\x80") + Font("ff", "b")},
        {"ZWJ family",
            "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
            "b",
            Font("7f", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7") + Font("ff", "b")},
        {"flag",
            "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"
            "b",
            Font("7f", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5") + Font("ff", "b")},
        {"three regional indicators: a flag and a half", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\x9F\x87\xAF",
            Font("7f", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5") + Font("ff", "\xF0\x9F\x87\xAF")},
        // A text-style pictograph is narrow until U+FE0F makes it an emoji.
        {"emoji presentation",
            "\xE2\x9D\xA4\xEF\xB8\x8F"
            "b\xE2\x9D\xA4",
            Font("55", "\xE2\x9D\xA4\xEF\xB8\x8F") + Font("aa", "b") + Font("ff", "\xE2\x9D\xA4")},
        {"fullwidth, held by CP932",
            "\xEF\xBC\xA1"
            "b",
            Font("7f", "\xEF\xBC\xA1") + Font("ff", "b")},
        // Narrow letters that CP932 lacks: one column each.
        {"n with tilde",
            "\xC3\xB1"
            "b",
            Font("00", "\xC3\xB1") + Font("ff", "b")},
        // The half-width voiced sound mark is a character of its own in
        // CP932, and stays one here.
        {"half-width katakana",
            "\xEF\xBD\xB6\xEF\xBE\x9E"
            "b",
            Font("00", "\xEF\xBD\xB6") + Font("7f", "\xEF\xBE\x9E") + Font("ff", "b")},
        {"Hangul jamo make one syllable",
            "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8"
            "b",
            Font("7f", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8") + Font("ff", "b")},
        // A mark with nothing before it stands alone, in one column; a mark
        // after a control character too.
        {"mark at the line's start",
            "\xCC\x81"
            "b",
            Font("00", "\xCC\x81") + Font("ff", "b")},
        {"mark after a tab", "\t\xCC\x81", Font("00", "\t") + Font("ff", "\xCC\x81")},
        {"escaped base with a mark", "&\xCC\x81<", Font("00", "&amp;\xCC\x81") + Font("ff", "&lt;")},
        {"invalid byte",
            "a\xFF"
            "b",
            Font("00", "a") + Font("7f", "\xEF\xBF\xBD") + Font("ff", "b")},
        {"cut-off sequence", "a\xE3\x81", Font("00", "a") + Font("7f", "\xEF\xBF\xBD") + Font("ff", "\xEF\xBF\xBD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteUnicode({c.line}, kBlackToRed), c.expected + "<br>\r\n");
    }
}

TEST(UnicodeTags, WritesClustersWholeInEveryFormat)
{
    const std::vector<std::string_view> lines = {"e\xCC\x81[\xF0\x9F\x98\x80", ""};
    const struct
    {
        TagsStyle style;
        std::string expected;
    } cases[] = {
        {{TagsFormat::Span, false},
            "<span style=\"color:#000000\">e\xCC\x81</span><span style=\"color:#550000\">[</span>"
            "<span style=\"color:#ff0000\">\xF0\x9F\x98\x80</span><br>\r\n<br>\r\n"},
        {{TagsFormat::BBCode, false},
            "[color=#000000]e\xCC\x81[/color][color=#550000][[/color][color=#ff0000]\xF0\x9F\x98\x80[/color]\r\n\r\n"},
        {{TagsFormat::Ansi, false},
            "\x1b[38;2;0;0;0me\xCC\x81\x1b[38;2;85;0;0m[\x1b[38;2;255;0;0m\xF0\x9F\x98\x80\x1b[0m\n\x1b[0m\n"},
        {{TagsFormat::Font, true},
            Font("00", "e\xCC\x81") + Font("55", "[") + Font("ff", "\xF0\x9F\x98\x80") + "<br>\r\n<br>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style.format));
        EXPECT_EQ(WriteUnicode(lines, kBlackToRed, c.style), c.expected);
    }
    const Corners red = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)};
    EXPECT_EQ(WriteUnicode(lines, red, {TagsFormat::Ansi, true}),
        "\x1b[38;2;255;0;0me\xCC\x81[\xF0\x9F\x98\x80\x1b[0m\n\x1b[0m\n");
    // In BBCode a bracket stands alone in its piece, with a mark or not.
    EXPECT_EQ(WriteUnicode({"a[\xCC\x81]b"}, red, {TagsFormat::BBCode, true}),
        "[color=#ff0000]a[/color][color=#ff0000][\xCC\x81[/color][color=#ff0000]][/color][color=#ff0000]b[/color]\r\n");
    EXPECT_EQ(WriteUnicode({"", ""}, red), "");
    EXPECT_EQ(WriteUnicode({"", ""}, red, {TagsFormat::Span, false, true}), "");
}

TEST(UnicodeTags, TerminalControlsBecomeStandInsOfOneColumn)
{
    // A title (OSC 2 ended by BEL), a cursor move, a clipboard write, the
    // other screen, BS and a lone CR; then DEL, CSI and NEL as C1 controls.
    const std::string attack = "a\x1b]2;T\x07\x1b[5;1H\x1b]52;c;eA==\x07\x1b[?1049h\b\r";
    const struct
    {
        const char* name;
        std::string line;
        TagsStyle style;
        std::string expected;
    } cases[] = {
        {"merged", attack, {TagsFormat::Ansi, true},
            "\x1b[38;2;255;0;0ma^[]2;T^G^[[5;1H^[]52;c;eA==^G^[[?1049h^H^M\x1b[0m\n"},
        {"C1 and DEL, each in its column's colour", "\x7f\xc2\x9b\xc2\x85\tb", {TagsFormat::Ansi, false},
            "\x1b[38;2;0;0;0m^?\x1b[38;2;63;0;0mM-^[\x1b[38;2;127;0;0mM-^E\x1b[38;2;191;0;0m\t"
            "\x1b[38;2;255;0;0mb\x1b[0m\n"},
        {"in the palette", "\x1b", {TagsFormat::Ansi, false, false, GradientBlend::Rgb, AnsiColors::Palette256},
            "\x1b[38;5;16m^[\x1b[0m\n"},
        {"raw", "\x1b\xc2\x9b",
            {TagsFormat::Ansi, true, false, GradientBlend::Rgb, AnsiColors::Direct, ControlChars::Raw},
            "\x1b[38;2;0;0;0m\x1b\x1b[38;2;255;0;0m\xc2\x9b\x1b[0m\n"},
        // The other formats reach no terminal: their controls stay.
        {"span", "\x1b\xc2\x9b", {TagsFormat::Span, true},
            "<span style=\"color:#000000\">\x1b</span><span style=\"color:#ff0000\">\xc2\x9b</span><br>\r\n"},
    };
    const Corners red = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In one colour the merged line is one piece.
        const Corners& corners = c.line == attack ? red : kBlackToRed;
        const std::string out = WriteUnicode({c.line}, corners, c.style);
        EXPECT_EQ(out, c.expected);
        // Through the code page the same (CP932 holds the C0 controls and DEL).
        if (c.line.find('\xc2') == std::string::npos) {
            std::string cp932;
            StringSink sink(cp932);
            WriteTagsText(std::vector<std::string>{c.line}, corners, c.style, sink);
            EXPECT_EQ(cp932, c.expected);
        }
    }
}

TEST(UnicodeTags, WritesAClusterLongerThanTheBufferWhole)
{
    std::string line = "a";
    for (int i = 0; i < 20000; ++i)
        line += "\xCC\x81";
    line += "b";
    EXPECT_EQ(
        WriteUnicode({line}, kBlackToRed), Font("00", line.substr(0, line.size() - 1)) + Font("ff", "b") + "<br>\r\n");
}

// Every text that CP932 holds gives exactly the bytes of the CP932
// generator in UTF-8, in every format.
TEST(UnicodeTags, KeptBlanksOfATabTakeTheColumnsAfterTheClustersBeforeIt)
{
    // The emoji is two columns wide, the e with its accent one: the tabs
    // fill columns 2 to 7 and 1 to 7, and the longest line has 9 columns.
    const std::string nb = "&nbsp;";
    EXPECT_EQ(WriteUnicode({"\xF0\x9F\x98\x80\tb", "e\xCC\x81\t"}, kBlackToRed, {TagsFormat::Font, false, true}),
        Font("1f", "\xF0\x9F\x98\x80") + Font("3f", nb) + Font("5f", nb) + Font("7f", nb) + Font("9f", nb)
            + Font("bf", nb) + Font("df", nb) + Font("ff", "b") + "<br>\r\n" + Font("00", "e\xCC\x81") + Font("1f", nb)
            + Font("3f", nb) + Font("5f", nb) + Font("7f", nb) + Font("9f", nb) + Font("bf", nb) + Font("df", nb)
            + "<br>\r\n");
}

TEST(UnicodeTags, GivesTheCodePagesBytesForTextThatCp932Holds)
{
    std::vector<std::string> pool;
    for (int b = 0; b < 256; ++b)
        if (b != '\n' && !IsDBCSLeadByte(std::uint8_t(b)))
            pool.push_back(std::string(1, char(b)));
    for (const char* c : {"\x82\xA0", "\x81\xA8", "\x84\x9F", "\x93\xFA", "\x95\x5C", "\x83\x5C", "\x81\x40",
             "\xE0\x40", "\x87\x40", "\xFA\x40", "\x82\x60"})
        pool.push_back(c);
    for (const std::string& c : pool)
        ASSERT_EQ(Cp932FromUtf8(Utf8FromCp932(c)), c) << testing::PrintToString(c);

    // Often half-width katakana and their voiced sound marks, which stand
    // alone as CP932 characters though they would join as clusters.
    const char* const kKana[] = {"\xB6", "\xDE", "\xDF", "\xA6"};
    std::mt19937 rng(20261219);
    const TagsFormat formats[] = {TagsFormat::Font, TagsFormat::Span, TagsFormat::BBCode, TagsFormat::Ansi};
    for (int round = 0; round < 100; ++round) {
        const bool longLines = round % 10 == 0;
        std::vector<std::string> lines(1 + rng() % 5), utf8(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t size = rng() % (longLines ? 3000 : 30);
            for (std::size_t k = 0; k < size; ++k)
                lines[i] += rng() % 3 == 0 ? kKana[rng() % std::size(kKana)] : pool[rng() % pool.size()];
            utf8[i] = Utf8FromCp932(lines[i]);
        }
        const std::vector<std::string_view> views(utf8.begin(), utf8.end());
        const Corners k = {COLORREF(rng()), COLORREF(rng()), COLORREF(rng()), COLORREF(rng())};
        SCOPED_TRACE(round);
        for (TagsFormat format : formats)
            for (bool merge : {false, true}) {
                SCOPED_TRACE(int(format) * 2 + merge);
                std::string expected;
                StringSink sink(expected);
                WriteTagsText(lines, k, {format, merge}, sink, TagsEncoding::Utf8);
                ASSERT_EQ(WriteUnicode(views, k, {format, merge}), expected);
                // The other styles as well: kept blanks, OKLab, the palette,
                // raw controls, Markdown's characters with blanks kept or not.
                const TagsStyle styles[]
                    = {TagsStyle{format, merge, true}, TagsStyle{format, merge, false, GradientBlend::Oklab},
                        TagsStyle{format, merge, false, GradientBlend::Rgb, AnsiColors::Palette256},
                        TagsStyle{format, merge, false, GradientBlend::Rgb, AnsiColors::Direct, ControlChars::Raw},
                        TagsStyle{
                            format, merge, false, GradientBlend::Rgb, AnsiColors::Direct, ControlChars::Visible, true},
                        TagsStyle{
                            format, merge, true, GradientBlend::Rgb, AnsiColors::Direct, ControlChars::Visible, true}};
                for (const TagsStyle& style : styles) {
                    SCOPED_TRACE(testing::Message() << "style " << (&style - styles));
                    expected.clear();
                    WriteTagsText(lines, k, style, sink, TagsEncoding::Utf8);
                    ASSERT_EQ(WriteUnicode(views, k, style), expected);
                }
            }
    }
}

} // namespace
