#include "core_base/code_page.h"
#include "core_gradient/channel.h"
#include "core_gradient/html_escape.h"
#include "core_gradient/tags_text.h"
#include "core_gradient/tags_writer.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Corners = std::array<COLORREF, 4>;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

std::string Write(const std::vector<std::string>& lines, const Corners& corners, TagsFormat format, bool merge)
{
    std::string out;
    StringSink sink(out);
    WriteTagsText(lines, corners, {format, merge}, sink);
    return out;
}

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
const Corners kRedOverBlue = {kRed, kRed, kBlue, kBlue};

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
    EXPECT_EQ(Write({"", ""}, kRedOverBlue, c.format, c.merge), "");
}

INSTANTIATE_TEST_SUITE_P(TagsWriter, TagsFormatCase, testing::ValuesIn(kFormatCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TagsWriter, MergesOnlyRunsOfOneColour)
{
    // Red 0, 1/3, 2/3 and 1 truncate to 0, 0, 0 and 1: the run breaks at d.
    EXPECT_EQ(Write({"abcd"}, {kBlack, RGB(1, 0, 0), kBlack, kBlack}, TagsFormat::Font, true),
        "<font color=\"#000000\">abc</font><font color=\"#010000\">d</font><br>\r\n");
    EXPECT_EQ(Write({"abcd"}, {kBlack, RGB(1, 0, 0), kBlack, kBlack}, TagsFormat::Ansi, true),
        "\x1b[38;2;0;0;0mabc\x1b[38;2;1;0;0md\x1b[0m\n");
    // Four equal corners: one piece per line.
    EXPECT_EQ(Write({"ab", "c"}, {kWhite, kWhite, kWhite, kWhite}, TagsFormat::BBCode, true),
        "[color=#ffffff]ab[/color]\r\n[color=#ffffff]c[/color]\r\n");
}

TEST(TagsWriter, BBCodeBracketsOfTheTextNeverBecomeMarkup)
{
    const Corners red = {kRed, kRed, kRed, kRed};
    const std::string r = "[color=#ff0000]", e = "[/color]";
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

// Each line's characters and their colours, worked out as plainly as the
// algorithm reads; escaping is left to the formatting below.
using Piece = std::pair<COLORREF, std::string>;
std::vector<std::vector<Piece>> ReferenceCharacters(const std::vector<std::string>& lines, const Corners& k)
{
    std::size_t w = 0;
    for (const auto& l : lines)
        w = std::max(w, l.size());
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
                double h = w == 1 ? 0 : ((di * r + tr) - (di * l + tl)) / double(w - 1);
                rgb[c] = ClampChannel((double(j) * h + di * l) + tl);
            }
            COLORREF color = RGB(std::uint8_t(rgb[0]), std::uint8_t(rgb[1]), std::uint8_t(rgb[2]));
            auto b = static_cast<std::uint8_t>(lines[i][j]);
            if (!pending.empty() && IsDBCSTrailByte(b)) {
                out[i].push_back({color, pending + char(b)});
                pending.clear();
            } else if (pending.empty() && IsDBCSLeadByte(b)) {
                pending = char(b);
            } else {
                out[i].push_back({color, std::string(1, char(b))});
                pending.clear();
            }
        }
    }
    return out;
}

std::string ReferenceText(const std::vector<std::vector<Piece>>& text, TagsFormat format, bool merge)
{
    auto open = [format](COLORREF c) {
        const std::string hex = ColorToHtml(c);
        switch (format) {
        case TagsFormat::Font: return "<font color=\"" + hex + "\">";
        case TagsFormat::Span: return "<span style=\"color:" + hex + "\">";
        case TagsFormat::BBCode: return "[color=" + hex + "]";
        case TagsFormat::Ansi: break;
        }
        return "\x1b[38;2;" + std::to_string(GetRValue(c)) + ";" + std::to_string(GetGValue(c)) + ";"
            + std::to_string(GetBValue(c)) + "m";
    };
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
        auto bracket = [](const Piece& p) { return p.second == "[" || p.second == "]"; };
        return a.first != b.first || (format == TagsFormat::BBCode && (bracket(a) || bracket(b)));
    };
    std::string out;
    for (const auto& line : text) {
        for (std::size_t k = 0; k < line.size(); ++k) {
            const bool first = !merge || k == 0 || apart(line[k - 1], line[k]);
            const bool last = !merge || k + 1 == line.size() || apart(line[k], line[k + 1]);
            if (first)
                out += open(line[k].first);
            out += escape ? EscapeHtmlChars(line[k].second) : line[k].second;
            if (last)
                out += close;
        }
        out += lineEnd;
    }
    return out;
}

TEST(TagsWriter, MatchesPlainAlgorithmInEveryFormat)
{
    std::mt19937 rng(20261218);
    const std::string pool = "ab &\"<>'[]\t\x01\x40\x5B\x5C\x5D\x7E\x7F\x80\x81\x9F\xA0\xB1\xDF\xE0\xFC\xFD\xFF";
    const TagsFormat formats[] = {TagsFormat::Font, TagsFormat::Span, TagsFormat::BBCode, TagsFormat::Ansi};
    for (int round = 0; round < 200; ++round) {
        // Now and then lines long enough to fill the generator's buffer
        // several times; few colours now and then, so that runs merge.
        const bool longLines = round % 20 == 0;
        std::vector<std::string> lines(1 + rng() % 6);
        for (auto& line : lines) {
            line.resize(rng() % (longLines ? 3000 : 40));
            for (char& c : line)
                c = rng() % 4 == 0 ? char(rng() % 256) : pool[rng() % pool.size()];
        }
        const COLORREF mask = round % 3 == 0 ? 0x030303u : 0xFFFFFFu;
        Corners k = {COLORREF(rng()) & mask, COLORREF(rng()) & mask, COLORREF(rng()) & mask, COLORREF(rng()) & mask};
        const auto chars = ReferenceCharacters(lines, k);
        SCOPED_TRACE(round);
        ASSERT_EQ(Write(lines, k, TagsFormat::Font, false), BuildTagsText(lines, k));
        for (TagsFormat format : formats)
            for (bool merge : {false, true}) {
                SCOPED_TRACE(int(format) * 2 + merge);
                ASSERT_EQ(Write(lines, k, format, merge), ReferenceText(chars, format, merge));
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
