#include "core_gradient/channel.h"
#include "core_gradient/html_escape.h"
#include "core_gradient/tags_text.h"
#include "core_gradient/tags_writer.h"
#include "core_text/code_page.h"

#include <cctype>
#include <gtest/gtest.h>
#include <random>

namespace {

using Corners = std::array<COLORREF, 4>;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const std::string kBr = "<br>\r\n";

std::string Write(const std::vector<std::string>& lines, const Corners& corners, TagsFormat format, bool merge)
{
    std::string out;
    StringSink sink(out);
    WriteTagsText(lines, corners, {format, merge}, sink);
    return out;
}

// One format with merging on or off, and the bytes expected for the shared kLines text. The name
// becomes part of the GoogleTest name, so it must be unique and made of letters, digits and
// underscores.
struct FormatCase
{
    const char* name;
    TagsFormat format;
    bool merge;
    std::string expected;
};

// Red top, blue bottom: the first line red, the last blue; a double-byte
// character, escaped characters and an empty line between.
const std::vector<std::string> kLines = {"a&\x82\xA0", "", "b<"};
// The left and right corners are equal, so colour changes only from line to line and a merged line
// is a single piece. The middle line would be purple, but it is empty and shows no colour.
const Corners kRedOverBlue = {kRed, kRed, kBlue, kBlue};

// HTML escapes & and <, while BBCode and ANSI leave them alone. ANSI has no closing mark per
// piece; it resets once before each line feed, on an empty line too.
const FormatCase kFormatCases[] = {
    {"font", TagsFormat::Font, false,
        "<font color=\"#ff0000\">a</font><font color=\"#ff0000\">&amp;</font><font color=\"#ff0000\">\x82\xA0</font>"
        "<br>\r\n<br>\r\n<font color=\"#0000ff\">b</font><font color=\"#0000ff\">&lt;</font><br>\r\n"},
    {"font_merged", TagsFormat::Font, true,
        "<font color=\"#ff0000\">a&amp;\x82\xA0</font><br>\r\n<br>\r\n<font color=\"#0000ff\">b&lt;</font><br>\r\n"},
    {"span", TagsFormat::Span, false,
        "<span style=\"color:#ff0000\">a</span><span style=\"color:#ff0000\">&amp;</span>"
        "<span style=\"color:#ff0000\">\x82\xA0</span><br>\r\n<br>\r\n"
        "<span style=\"color:#0000ff\">b</span><span style=\"color:#0000ff\">&lt;</span><br>\r\n"},
    {"span_merged", TagsFormat::Span, true,
        "<span style=\"color:#ff0000\">a&amp;\x82\xA0</span><br>\r\n<br>\r\n<span "
        "style=\"color:#0000ff\">b&lt;</span><br>\r\n"},
    {"bbcode", TagsFormat::BBCode, false,
        "[color=#ff0000]a[/color][color=#ff0000]&[/color][color=#ff0000]\x82\xA0[/color]\r\n\r\n"
        "[color=#0000ff]b[/color][color=#0000ff]<[/color]\r\n"},
    {"bbcode_merged", TagsFormat::BBCode, true,
        "[color=#ff0000]a&\x82\xA0[/color]\r\n\r\n[color=#0000ff]b<[/color]\r\n"},
    {"ansi", TagsFormat::Ansi, false,
        "\x1b[38;2;255;0;0ma\x1b[38;2;255;0;0m&\x1b[38;2;255;0;0m\x82\xA0\x1b[0m\n\x1b[0m\n"
        "\x1b[38;2;0;0;255mb\x1b[38;2;0;0;255m<\x1b[0m\n"},
    {"ansi_merged", TagsFormat::Ansi, true,
        "\x1b[38;2;255;0;0ma&\x82\xA0\x1b[0m\n\x1b[0m\n\x1b[38;2;0;0;255mb<\x1b[0m\n"},
};

class TagsFormatCase : public testing::TestWithParam<FormatCase>
{ };

TEST_P(TagsFormatCase, GivesExactBytes)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(Write(kLines, kRedOverBlue, c.format, c.merge), c.expected);
    // Lines that are all empty give no output in any of the formats, although an empty line among
    // others gets its line end.
    EXPECT_EQ(Write({"", ""}, kRedOverBlue, c.format, c.merge), "");
}

INSTANTIATE_TEST_SUITE_P(TagsWriter, TagsFormatCase, testing::ValuesIn(kFormatCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TagsWriter, MergesOnlyRunsOfOneColor)
{
    // Red 0, 1/3, 2/3 and 1 truncate to 0, 0, 0 and 1: the run breaks at d.
    EXPECT_EQ(Write({"abcd"}, {kBlack, RGB(1, 0, 0), kBlack, kBlack}, TagsFormat::Font, true),
        "<font color=\"#000000\">abc</font><font color=\"#010000\">d</font><br>\r\n");
    // The same run in ANSI: the second colour simply replaces the first, and one reset ends the
    // line.
    EXPECT_EQ(Write({"abcd"}, {kBlack, RGB(1, 0, 0), kBlack, kBlack}, TagsFormat::Ansi, true),
        "\x1b[38;2;0;0;0mabc\x1b[38;2;1;0;0md\x1b[0m\n");
    // Four equal corners: one piece per line.
    EXPECT_EQ(Write({"ab", "c"}, {kWhite, kWhite, kWhite, kWhite}, TagsFormat::BBCode, true),
        "[color=#ffffff]ab[/color]\r\n[color=#ffffff]c[/color]\r\n");
}

TEST(TagsWriter, BBCodeBracketsOfTheTextNeverBecomeMarkup)
{
    // One colour everywhere, so each split in the expected text comes from a bracket and not from
    // a change of colour.
    const Corners red = {kRed, kRed, kRed, kRed};
    const std::string r = "[color=#ff0000]", e = "[/color]";
    // A bracket gets a piece to itself, so a [/b] in the text is broken up by real tags and cannot
    // be read as one. The text between brackets still merges, as /b shows.
    const struct
    {
        std::string line;
        std::string merged;
    } cases[] = {
        {"[b]x[/b]", r + "[" + e + r + "b" + e + r + "]" + e + r + "x" + e + r + "[" + e + r + "/b" + e + r + "]" + e},
        {"a[/color]z", r + "a" + e + r + "[" + e + r + "/color" + e + r + "]" + e + r + "z" + e},
        {"[[]]", r + "[" + e + r + "[" + e + r + "]" + e + r + "]" + e},
        // The prolonged sound mark's trail byte is 0x5B: one character, no bracket.
        {"\x83\x41\x81\x5B!", r + "\x83\x41\x81\x5B!" + e},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Write({c.line}, red, TagsFormat::BBCode, true), c.merged + "\r\n");
        // HTML escapes nothing of brackets and merges them.
        EXPECT_EQ(Write({c.line}, red, TagsFormat::Span, true).find("</span><span"), std::string::npos);
    }
}

// Takes a whole style and an encoding, for the options that Write leaves at their defaults. The
// lines stay CP932 even when the output is UTF-8.
std::string WriteStyled(const std::vector<std::string>& lines, const Corners& corners, const TagsStyle& style,
    TagsEncoding encoding = TagsEncoding::Cp932)
{
    std::string out;
    StringSink sink(out);
    WriteTagsText(lines, corners, style, sink, encoding);
    return out;
}

TEST(TagsWriter, KeepsBlanksAsNoBreakSpaces)
{
    // Black to red over 9 columns: column j has red 255 j / 8, truncated.
    const Corners k = {kBlack, kRed, kBlack, kRed};
    // Only red varies, so its two hex digits are enough to tell the column; green and blue stay
    // 00.
    auto font = [](const char* red, const std::string& c) {
        return "<font color=\"#" + std::string(red) + "0000\">" + c + "</font>";
    };
    const std::string nb = "&nbsp;";
    // The gradient's width counts tabs as filled. In the case with a tab at a stop, eight letters
    // and a tab from column 8 to 15 make 16 columns, so red rises by 255 / 15 = 17, or 11 in hex,
    // per column. Where the tab is kept as a byte, as in ANSI, it is one column: a, tab, b have
    // red 0, 127 and 255.
    const struct
    {
        const char* name;
        std::vector<std::string> lines;
        TagsStyle style;
        TagsEncoding encoding;
        std::string out;
    } cases[] = {
        // The tab after "a" fills columns 1 to 7, each a blank of its colour.
        {"font, a tab", {"a\tb"}, {TagsFormat::Font, false, true}, TagsEncoding::Cp932,
            font("00", "a") + font("1f", nb) + font("3f", nb) + font("5f", nb) + font("7f", nb) + font("9f", nb)
                + font("bf", nb) + font("df", nb) + font("ff", "b") + kBr},
        {"font merged, two blanks", {"  <", "x"}, {TagsFormat::Font, true, true}, TagsEncoding::Cp932,
            "<font color=\"#000000\">&nbsp;</font><font color=\"#7f0000\">&nbsp;</font><font "
            "color=\"#ff0000\">&lt;</font>"
                + kBr + "<font color=\"#000000\">x</font>" + kBr},
        // A double-byte character counts its two columns.
        {"span in UTF-8", {"\x82\xA0\t!"}, {TagsFormat::Span, true, true}, TagsEncoding::Utf8,
            "<span style=\"color:#1f0000\">\xE3\x81\x82</span><span style=\"color:#3f0000\">&nbsp;</span>"
            "<span style=\"color:#5f0000\">&nbsp;</span><span style=\"color:#7f0000\">&nbsp;</span>"
            "<span style=\"color:#9f0000\">&nbsp;</span><span style=\"color:#bf0000\">&nbsp;</span>"
            "<span style=\"color:#df0000\">&nbsp;</span><span style=\"color:#ff0000\">!</span>"
                + kBr},
        // A tab at a stop goes on to the next one.
        {"font, a tab at a stop", {"abcdefgh\t"}, {TagsFormat::Font, true, true}, TagsEncoding::Cp932,
            font("00", "a") + font("11", "b") + font("22", "c") + font("33", "d") + font("44", "e") + font("55", "f")
                + font("66", "g") + font("77", "h") + font("88", nb) + font("99", nb) + font("aa", nb) + font("bb", nb)
                + font("cc", nb) + font("dd", nb) + font("ee", nb) + font("ff", nb) + kBr},
        {"bbcode in UTF-8", {"a b"}, {TagsFormat::BBCode, true, true}, TagsEncoding::Utf8,
            "[color=#000000]a[/color][color=#7f0000]\xC2\xA0[/color][color=#ff0000]b[/color]\r\n"},
        {"bbcode in CP932 keeps its blanks", {"a b"}, {TagsFormat::BBCode, false, true}, TagsEncoding::Cp932,
            "[color=#000000]a[/color][color=#7f0000] [/color][color=#ff0000]b[/color]\r\n"},
        {"ansi keeps blanks and tabs", {"a\tb"}, {TagsFormat::Ansi, true, true}, TagsEncoding::Cp932,
            "\x1b[38;2;0;0;0ma\x1b[38;2;127;0;0m\t\x1b[38;2;255;0;0mb\x1b[0m\n"},
        // An empty line gets a blank of its first column, so that it stays a
        // line where consecutive line breaks merge.
        {"font, an empty line", {"", "ab", ""}, {TagsFormat::Font, false, true}, TagsEncoding::Cp932,
            font("00", nb) + kBr + font("00", "a") + font("ff", "b") + kBr + font("00", nb) + kBr},
        {"bbcode in UTF-8, an empty line", {"a", ""}, {TagsFormat::BBCode, false, true}, TagsEncoding::Utf8,
            "[color=#000000]a[/color]\r\n[color=#000000]\xC2\xA0[/color]\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteStyled(c.lines, k, c.style, c.encoding), c.out);
        // A text of empty lines still writes nothing.
        EXPECT_EQ(WriteStyled({"", ""}, k, c.style, c.encoding), "");
        // Without keeping blanks, a blank is a blank and a tab a tab.
        TagsStyle plain = c.style;
        // Runs the same lines with only this option off. Neither form of the no-break space may
        // then appear, the entity or the UTF-8 bytes C2 A0.
        plain.keepBlanks = false;
        const std::string out = WriteStyled(c.lines, k, plain, c.encoding);
        EXPECT_EQ(out.find("&nbsp;"), std::string::npos);
        EXPECT_EQ(out.find("\xC2\xA0"), std::string::npos);
    }
}

TEST(TagsWriter, MarkdownCharactersAsReferencesInsideTheirPieces)
{
    const Corners red = {kRed, kRed, kRed, kRed};
    // Merging is on and the colour is the same everywhere, so each case must come out as one span.
    // A reference therefore must not split its piece, unlike a bracket in BBCode.
    TagsStyle style = {TagsFormat::Span, true};
    style.markdown = true;
    const std::string open = "<span style=\"color:#ff0000\">", close = "</span>";
    // Each special character becomes a decimal reference, such as * as &#42;. The backslash case
    // also holds < and >, which keep their usual HTML escapes beside the references.
    const struct
    {
        std::string line, inside;
    } cases[] = {
        {"*a* _b_ ~~c~~ `d`", "&#42;a&#42; &#95;b&#95; &#126;&#126;c&#126;&#126; &#96;d&#96;"},
        {"\\<x> [l](u) #h |t|", "&#92;&lt;x&gt; &#91;l&#93;(u) &#35;h &#124;t&#124;"},
        // List markers only where a line begins.
        {"- a-b", "&#45; a-b"},
        {"+1.", "&#43;1."},
        {"12. x.", "12&#46; x."},
        {"1x.", "1x."},
        // A trail byte 0x5C or 0x5F is no backslash or underscore.
        {"\x83\x5C\x83\x5F_", "\x83\x5C\x83\x5F&#95;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(WriteStyled({c.line}, red, style), open + c.inside + close + kBr);
    }
    // With blanks kept, a blank still becomes "&nbsp;".
    style.keepBlanks = true;
    // The dash is still seen as a list marker although the blank after it is replaced.
    EXPECT_EQ(WriteStyled({"- *"}, red, style), open + "&#45;&nbsp;&#42;" + close + kBr);
}

TEST(TagsWriter, AnsiInTheXtermPalette)
{
    const TagsStyle palette = {TagsFormat::Ansi, false, false, GradientBlend::Rgb, AnsiColors::Palette256};
    // The first line runs from red to blue, the second starts at the white bottom left corner:
    // palette entries 196, 21 and 231. Unmerged, each character has its own sequence.
    EXPECT_EQ(WriteStyled({"ab", "c"}, {kRed, kBlue, kWhite, kWhite}, palette),
        "\x1b[38;5;196ma\x1b[38;5;21mb\x1b[0m\n\x1b[38;5;231mc\x1b[0m\n");
    // Merged by the palette's colour: red 250 to 255 all become 196.
    TagsStyle merged = palette;
    // The three columns have red 250, 252 and 255. These are different RGB colours, so comparing
    // them before the palette lookup would leave three pieces.
    merged.merge = true;
    EXPECT_EQ(WriteStyled({"abc"}, {RGB(250, 0, 0), kRed, RGB(250, 0, 0), kRed}, merged), "\x1b[38;5;196mabc\x1b[0m\n");
}

TEST(TagsWriter, OklabBlend)
{
    const TagsStyle oklab = {TagsFormat::Font, false, false, GradientBlend::Oklab};
    // Equal corners give their own colour in every place.
    for (COLORREF c : {kRed, kBlue, kWhite, kBlack, RGB(0x12, 0x34, 0x56), RGB(0xff, 0xb0, 0x00)}) {
        SCOPED_TRACE(ColorToHtml(c));
        const std::string tag = "<font color=\"" + ColorToHtml(c) + "\">";
        std::string expected;
        // For the one-letter line, line[1] is the terminating zero and no second tag is added. The
        // lengths differ so that places inside the text are checked as well as the corners.
        for (const char* line : {"ab", "c", "de"})
            expected += tag + line[0] + "</font>" + (line[1] ? tag + line[1] + "</font>" : "") + kBr;
        EXPECT_EQ(WriteStyled({"ab", "c", "de"}, {c, c, c, c}, oklab), expected);
    }
    // Black to white: the middle column is OKLab's middle grey, #636363, not
    // RGB's #7f7f7f; the ends stay exact.
    EXPECT_EQ(WriteStyled({"abc"}, {kBlack, kWhite, kBlack, kWhite}, oklab),
        "<font color=\"#000000\">a</font><font color=\"#636363\">b</font><font color=\"#ffffff\">c</font>" + kBr);
    // The same text with the default blend, to show that OKLab is used only when asked for.
    EXPECT_EQ(WriteStyled({"abc"}, {kBlack, kWhite, kBlack, kWhite}, {TagsFormat::Font}),
        "<font color=\"#000000\">a</font><font color=\"#7f7f7f\">b</font><font color=\"#ffffff\">c</font>" + kBr);
}

// Each line's characters and their colours, worked out as plainly as the
// algorithm reads; escaping is left to the formatting below.
using Piece = std::pair<COLORREF, std::string>;
// Returns one list of pieces per line, each with the colour of its last byte's column. Dropped
// lead bytes leave no piece, though they still count as a column.
std::vector<std::vector<Piece>> ReferenceCharacters(const std::vector<std::string>& lines, const Corners& k)
{
    std::size_t w = 0;
    for (const auto& l : lines)
        w = std::max(w, l.size());
    // With no byte in any line the result has no lines at all, so ReferenceText writes no line
    // ends either. An empty line among others keeps its place as an empty list.
    std::vector<std::vector<Piece>> out(w == 0 ? 0 : lines.size());
    const std::size_t n = lines.size();
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::string pending;
        for (std::size_t j = 0; j < lines[i].size(); ++j) {
            int rgb[3];
            for (int c = 0; c < 3; ++c) {
                auto byteOf = [c](COLORREF v) { return double((v >> (8 * c)) & 0xFF); };
                double tl = byteOf(k[0]), tr = byteOf(k[1]), bl = byteOf(k[2]), br = byteOf(k[3]);
                double l = n == 1 ? 0 : (bl - tl) / double(n - 1);
                double r = n == 1 ? 0 : (br - tr) / double(n - 1);
                double di = double(i);
                // Both edges are first taken down to line i, then their difference is spread over
                // the w - 1 steps between columns. The ends are thus the edge colours, and a
                // single column uses the left one.
                double h = w == 1 ? 0 : ((di * r + tr) - (di * l + tl)) / double(w - 1);
                // Kept in this order of operations because the sum is truncated; a different
                // grouping could round to the other side of a whole number and change the byte.
                rgb[c] = ClampChannel((double(j) * h + di * l) + tl);
            }
            COLORREF color = RGB(std::uint8_t(rgb[0]), std::uint8_t(rgb[1]), std::uint8_t(rgb[2]));
            auto b = static_cast<std::uint8_t>(lines[i][j]);
            if (!pending.empty() && IsDBCSTrailByte(b)) {
                // The pair becomes one piece, so later stages see a size of 2 and do not take its
                // trail byte for a bracket or a backslash.
                out[i].push_back({color, pending + char(b)});
                pending.clear();
            } else if (pending.empty() && IsDBCSLeadByte(b)) {
                pending = char(b);
            } else {
                // A pending lead byte that found no trail byte is forgotten here, and the current
                // byte stands alone.
                out[i].push_back({color, std::string(1, char(b))});
                pending.clear();
            }
        }
    }
    return out;
}

// A terminal control of one byte as cat -v shows it; 0x80 is U+0080 in CP932.
std::string StandIn(unsigned char b)
{
    if (b == 0x7F)
        return "^?";
    if (b == 0x80)
        return "M-^@";
    // Adding 0x40 gives the letter of the caret form: escape, 0x1B, becomes ^[. A tab is left as
    // it is. The braces make a string of two characters; with round brackets the first would be
    // taken as a count.
    return b < 0x20 && b != '\t' ? std::string{'^', char(b + 0x40)} : std::string(1, char(b));
}

// Where the line's "-" or "+" at its start, or the "." after its leading
// digits, stands: Markdown's list markers. -1 when there is none.
std::ptrdiff_t ListMarkerAt(const std::vector<Piece>& line)
{
    // Compares whole pieces, so only a single byte that is the sign itself counts, and only as the
    // first character.
    if (!line.empty() && (line[0].second == "-" || line[0].second == "+"))
        return 0;
    std::size_t k = 0;
    // The size check keeps double-byte characters out. The cast is needed because isdigit is
    // undefined for the negative values that a signed char can hold.
    while (k < line.size() && line[k].second.size() == 1 && std::isdigit(static_cast<unsigned char>(line[k].second[0])))
        ++k;
    // At least one digit must come before the dot, and a line of digits alone ends the loop at its
    // size, where no piece may be read. For 12. x. the answer is 2; for 1x. it is -1.
    return k > 0 && k < line.size() && line[k].second == "." ? std::ptrdiff_t(k) : -1;
}

std::string Reference(unsigned char b) { return "&#" + std::to_string(b) + ";"; }

// Turns the pieces into the text of one format. Controls matter only for ANSI and markdown only
// for the two HTML formats; elsewhere they are ignored, so a caller may pass the same options for
// each format.
std::string ReferenceText(const std::vector<std::vector<Piece>>& text, TagsFormat format, bool merge,
    ControlChars controls = ControlChars::Visible, bool markdown = false)
{
    auto open = [format](COLORREF c) {
        const std::string hex = ColorToHtml(c);
        switch (format) {
        case TagsFormat::Font: return "<font color=\"" + hex + "\">";
        case TagsFormat::Span: return "<span style=\"color:" + hex + "\">";
        case TagsFormat::BBCode: return "[color=" + hex + "]";
        // Leaves the switch for the return below, which writes the colour as three decimal numbers
        // instead of hex.
        case TagsFormat::Ansi: break;
        }
        return "\x1b[38;2;" + std::to_string(GetRValue(c)) + ";" + std::to_string(GetGValue(c)) + ";"
            + std::to_string(GetBValue(c)) + "m";
    };
    // ANSI closes nothing: the next sequence replaces the colour, and the line end resets it.
    const std::string close = format == TagsFormat::Font ? "</font>"
        : format == TagsFormat::Span                     ? "</span>"
        : format == TagsFormat::BBCode                   ? "[/color]"
                                                         : "";
    const std::string lineEnd = format == TagsFormat::Ansi ? "\x1b[0m\n"
        : format == TagsFormat::BBCode                     ? "\r\n"
                                                           : "<br>\r\n";
    const bool escape = format == TagsFormat::Font || format == TagsFormat::Span;
    // In BBCode a bracket stands alone in its piece.
    auto apart = [format](const Piece& a, const Piece& b) {
        // True when two neighbours may not share a piece. Testing both sides for a bracket splits
        // before it and after it, so [[ gives two pieces even in one colour.
        auto bracket = [](const Piece& p) { return p.second == "[" || p.second == "]"; };
        return a.first != b.first || (format == TagsFormat::BBCode && (bracket(a) || bracket(b)));
    };
    const bool standIns = format == TagsFormat::Ansi && controls == ControlChars::Visible;
    markdown = markdown && escape;
    std::string out;
    for (const auto& line : text) {
        const std::ptrdiff_t marker = markdown ? ListMarkerAt(line) : -1;
        for (std::size_t k = 0; k < line.size(); ++k) {
            // The test for k == 0 must come before the look at the piece to the left, which does
            // not exist there; the next line guards the right end in the same way.
            const bool first = !merge || k == 0 || apart(line[k - 1], line[k]);
            const bool last = !merge || k + 1 == line.size() || apart(line[k], line[k + 1]);
            if (first)
                out += open(line[k].first);
            const std::string& c = line[k].second;
            // A piece holds one or two bytes and is not empty, so the first can be read. It is
            // unsigned so that StandIn can compare it with 0x80.
            const auto b = static_cast<unsigned char>(c[0]);
            // Only single bytes are replaced, so the trail byte of a double-byte character stays
            // as it is. The Markdown characters share none with the four that HTML escapes, so no
            // byte needs both treatments.
            if (c.size() == 1 && standIns)
                out += StandIn(b);
            else if (c.size() == 1 && markdown
                && (std::ptrdiff_t(k) == marker
                    || std::string_view("\\`*_~[]#|").find(char(b)) != std::string_view::npos))
                out += Reference(b);
            else
                out += escape ? EscapeHtmlChars(c) : c;
            if (last)
                out += close;
        }
        // Written for an empty line too, which in ANSI means a reset with nothing before it.
        out += lineEnd;
    }
    return out;
}

TEST(TagsWriter, MatchesPlainAlgorithmInEveryFormat)
{
    // The fixed seed gives the same texts on each run, so the round number in the trace is enough
    // to find a failure again.
    std::mt19937 rng(20261218);
    const std::string pool = "ab &\"<>'[]\t*_`#|-+.12\x1b"
                             "\x01\x40\x5B\x5C\x5D\x7E\x7F\x80\x81\x9F\xA0\xB1\xDF\xE0\xFC\xFD\xFF";
    const TagsFormat formats[] = {TagsFormat::Font, TagsFormat::Span, TagsFormat::BBCode, TagsFormat::Ansi};
    for (int round = 0; round < 200; ++round) {
        // Now and then lines long enough to fill the generator's buffer
        // several times; few colours now and then, so that runs merge.
        const bool longLines = round % 20 == 0;
        std::vector<std::string> lines(1 + rng() % 6);
        for (auto& line : lines) {
            // Up to 2999 bytes in a long round and up to 39 otherwise, with empty lines possible
            // in both.
            line.resize(rng() % (longLines ? 3000 : 40));
            for (char& c : line)
                c = rng() % 4 == 0 ? char(rng() % 256) : pool[rng() % pool.size()];
        }
        // The small mask leaves each channel a value from 0 to 3. Over a line that gives few
        // distinct colours, so neighbours often match; random full colours would seldom merge.
        const COLORREF mask = round % 3 == 0 ? 0x030303u : 0xFFFFFFu;
        Corners k = {COLORREF(rng()) & mask, COLORREF(rng()) & mask, COLORREF(rng()) & mask, COLORREF(rng()) & mask};
        const auto chars = ReferenceCharacters(lines, k);
        SCOPED_TRACE(round);
        // Ties the two ways of making font tags together: unmerged, the writer must give exactly
        // what BuildTagsText gives.
        ASSERT_EQ(Write(lines, k, TagsFormat::Font, false), BuildTagsText(lines, k));
        for (TagsFormat format : formats)
            for (bool merge : {false, true}) {
                // One number for both loop variables: half of it is the format's value, and an odd
                // number means merged.
                SCOPED_TRACE(int(format) * 2 + merge);
                ASSERT_EQ(Write(lines, k, format, merge), ReferenceText(chars, format, merge));
                TagsStyle other = {format, merge};
                // The second pass turns both options away from the values used just above. Raw
                // controls show only in ANSI and references only in HTML, so for BBCode the
                // expected text stays the same.
                other.controls = ControlChars::Raw;
                other.markdown = true;
                ASSERT_EQ(WriteStyled(lines, k, other), ReferenceText(chars, format, merge, other.controls, true));
            }
        // The views of a text give what its lines give.
        const std::vector<std::string_view> views(lines.begin(), lines.end());
        std::string fromViews;
        StringSink sink(fromViews);
        WriteTagsText(views, k, {TagsFormat::Span, true}, sink);
        ASSERT_EQ(fromViews, ReferenceText(chars, TagsFormat::Span, true));
    }
}

} // namespace
