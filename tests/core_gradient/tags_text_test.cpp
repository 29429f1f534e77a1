/*
 * Pins down the font-tag text byte by byte, together with its size functions, its UTF-8 form and
 * the small helpers for channels, colours and escapes. Hand-written cases run through
 * TagsTextCase; random texts are compared with ReferenceTagsText, a slow version that computes
 * each column by itself. Both paths end in ExpectUtf8Form, which converts the CP932 result and
 * demands the same bytes from the direct UTF-8 writer. Corners are given as top left, top right,
 * bottom left, bottom right throughout. Columns are counted in bytes, so a double-byte character
 * takes two.
 */
#include "core_gradient/channel.h"
#include "core_gradient/tags_text.h"
#include "core_text/code_page.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using Corners = std::array<COLORREF, 4>;

// The text goes in unescaped, so an expected value has to spell out &amp; and the like itself.
std::string Tag(const std::string& color, const std::string& text)
{
    return "<font color=\"" + color + "\">" + text + "</font>";
}

const std::string kBr = "<br>\r\n";
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// One text, its four corner colours and the CP932 bytes it must give. The same expected string
// also serves for the size check and, once converted, for the UTF-8 check.
struct TextCase
{
    // Becomes part of the test's name in GoogleTest, so it must be unique in the table and use
    // only letters, digits and underscores.
    const char* name;
    std::vector<std::string> lines;
    Corners corners;
    std::string expected;
};

// Small texts and the edge cases that pin down the exact bytes.
const TextCase kTextCases[] = {
    {"two_lines_of_three_and_two_and_one", {"abc", "de", "f"}, {kWhite, kRed, kBlue, kBlack},
        Tag("#ffffff", "a") + Tag("#ff7f7f", "b") + Tag("#ff0000", "c") + kBr + Tag("#7f7fff", "d")
            + Tag("#7f3f7f", "e") + kBr + Tag("#0000ff", "f") + kBr},
    {"truncates_60_99999999999999_to_60", {"abcdefgh"}, {kBlack, RGB(61, 0, 0), kBlack, kBlack},
        Tag("#000000", "a") + Tag("#080000", "b") + Tag("#110000", "c") + Tag("#1a0000", "d") + Tag("#220000", "e")
            + Tag("#2b0000", "f") + Tag("#340000", "g") + Tag("#3c0000", "h") + kBr},
    {"double_byte_takes_its_trail_byte_color", {"a\x82\xA0"}, {kBlack, kRed, kBlack, kBlack},
        Tag("#000000", "a") + Tag("#ff0000", "\x82\xA0") + kBr},
    {"empty_text", {""}, {kWhite, kRed, kBlue, kBlack}, ""},
    {"only_line_breaks", {"", "", ""}, {kWhite, kRed, kBlue, kBlack}, ""},
    {"empty_lines_get_their_break", {"", "a", ""}, {kBlack, kBlack, kBlack, kBlack},
        kBr + Tag("#000000", "a") + kBr + kBr},
    {"escapes_four_characters_not_apostrophe", {"&\"<>'"}, {kBlack, kBlack, kBlack, kBlack},
        Tag("#000000", "&amp;") + Tag("#000000", "&quot;") + Tag("#000000", "&lt;") + Tag("#000000", "&gt;")
            + Tag("#000000", "'") + kBr},
    {"blank_and_tab_are_characters", {" \t"}, {kBlack, kRed, kBlack, kBlack},
        Tag("#000000", " ") + Tag("#ff0000", "\t") + kBr},
    {"lead_byte_at_line_end_dropped", {"a\x82", "b"}, {kBlack, kBlack, kBlack, kBlack},
        Tag("#000000", "a") + kBr + Tag("#000000", "b") + kBr},
    {"lone_lead_byte_line_gives_break_only", {"\x82"}, {kBlack, kBlack, kBlack, kBlack}, kBr},
    {"lead_before_non_trail_dropped", {"\x82 b"}, {kBlack, kRed, kBlack, kBlack},
        Tag("#7f0000", " ") + Tag("#ff0000", "b") + kBr},
    {"lead_before_escaped_byte_dropped", {"\x82<"}, {kBlack, kRed, kBlack, kBlack}, Tag("#ff0000", "&lt;") + kBr},
    {"nothing_pending_across_lines", {"\x82", "\xA0"}, {kBlack, kBlack, kBlack, kBlack},
        kBr + Tag("#000000", "\xA0") + kBr},
    {"halfwidth_katakana_and_odd_bytes_are_single", {"\xB1\xDF\x80\xA0\xFD\xFF"}, {kBlack, kBlack, kBlack, kBlack},
        Tag("#000000", "\xB1") + Tag("#000000", "\xDF") + Tag("#000000", "\x80") + Tag("#000000", "\xA0")
            + Tag("#000000", "\xFD") + Tag("#000000", "\xFF") + kBr},
    {"lead_then_lead_is_one_character", {"\x81\x81"}, {kBlack, kRed, kBlack, kBlack}, Tag("#ff0000", "\x81\x81") + kBr},
    {"width_one_uses_left_edge_only", {"a", "b", "c"}, {kBlack, kWhite, RGB(200, 100, 50), kWhite},
        Tag("#000000", "a") + kBr + Tag("#643219", "b") + kBr + Tag("#c86432", "c") + kBr},
    {"high_byte_ignored", {"ab"}, {0xFF000000u, 0xAB0000FFu, 0x12345678u, 0xFFFFFFFFu},
        Tag("#000000", "a") + Tag("#ff0000", "b") + kBr},
};

class TagsTextCase : public testing::TestWithParam<TextCase>
{ };

// The UTF-8 form, made straight into a buffer of its size, is what
// converting the CP932 form gives.
void ExpectUtf8Form(const std::vector<std::string>& lines, const Corners& corners, const std::string& cp932)
{
    const Cp932Utf8Chars* chars = Cp932Utf8Chars::Get();
    // A failed ASSERT returns from this helper only; the calling test goes on with its next
    // statement.
    ASSERT_NE(chars, nullptr);
    const std::string expected = Utf8FromCp932(cp932);
    const std::size_t size = Utf8TagsTextSize(lines, *chars);
    ASSERT_EQ(size, expected.size());
    // One byte more than the text needs, filled with a mark. If the writer ran one byte over its
    // size, the final comparison would find the # gone.
    std::string out(size + 1, '#');
    EXPECT_EQ(WriteUtf8TagsText(lines, corners, *chars, out.data(), size), size);
    EXPECT_EQ(out, expected + "#");
}

TEST_P(TagsTextCase, GivesExactBytes)
{
    const TextCase& c = GetParam();
    const std::string text = BuildTagsText(c.lines, c.corners);
    EXPECT_EQ(text, c.expected);
    // The size is worked out from the lines alone, since colours are all seven characters long and
    // cannot change it.
    EXPECT_EQ(TagsTextSize(c.lines), c.expected.size());
    ExpectUtf8Form(c.lines, c.corners, c.expected);
}

TEST(TagsText, Utf8FormNeverWritesPastAShortBuffer)
{
    const Cp932Utf8Chars* chars = Cp932Utf8Chars::Get();
    ASSERT_NE(chars, nullptr);
    const std::vector<std::string> lines = {"a\x82\xA0<", "b"};
    const std::size_t size = Utf8TagsTextSize(lines, *chars);
    std::string out(size, '#');
    // The return value is the full size needed even when the buffer is too small, so a caller can
    // tell that the text was cut. Five bytes are held back and must keep their marks.
    EXPECT_EQ(WriteUtf8TagsText(lines, {kRed, kBlue, kBlack, kWhite}, *chars, out.data(), size - 5), size);
    EXPECT_EQ(out.substr(size - 5), "#####");
}

INSTANTIATE_TEST_SUITE_P(TagsText, TagsTextCase, testing::ValuesIn(kTextCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TagsText, UnusedCornersMakeNoDifference)
{
    // One line: the bottom colours take no part.
    const std::vector<std::string> one = {"abcdef"};
    // Both bottom corners differ between the two calls, so any use of them would show. With one
    // line there is no step downwards, and the reference below sets its slopes to 0 rather than
    // divide by n - 1 = 0.
    EXPECT_EQ(BuildTagsText(one, {kRed, kBlue, kBlack, kBlack}), BuildTagsText(one, {kRed, kBlue, kWhite, kRed}));
    // A longest line of one byte: the right colours take no part.
    const std::vector<std::string> narrow = {"a", "", "b"};
    EXPECT_EQ(
        BuildTagsText(narrow, {kRed, kBlack, kBlue, kBlack}), BuildTagsText(narrow, {kRed, kWhite, kBlue, kWhite}));
}

TEST(Channel, ClampsAndTruncates)
{
    // Fractions are cut, not rounded: 127.5 gives 127. NaN goes to 0, and the smallest double
    // above 255 is still held at 255, so the result fits a byte.
    const struct
    {
        double v;
        int expected;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {-1e-300, 0},
        {-0.0, 0},
        {0.99999, 0},
        {127.5, 127},
        {60.99999999999999, 60},
        {255.0, 255},
        {255.00000000000003, 255},
        {1e300, 255},
        {std::numeric_limits<double>::infinity(), 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(ClampChannel(c.v), c.expected);
    }
}

TEST(FontTag, FormatsColorAndEscapes)
{
    EXPECT_EQ(ColorToHtml(RGB(0x12, 0xAB, 0xF0)), "#12abf0");
    EXPECT_EQ(ColorToHtml(0xFF000000u | RGB(1, 2, 3)), "#010203");
    EXPECT_EQ(MakeFontTag("\x82\xA0", RGB(255, 0, 0)), "<font color=\"#ff0000\">\x82\xA0</font>");
    EXPECT_EQ(MakeFontTag("&", 0), "<font color=\"#000000\">&amp;</font>");
    // An ampersand that already begins an entity is escaped again, because the input is text and
    // not markup. The apostrophe stays.
    EXPECT_EQ(EscapeHtmlChars("a&lt;\"'<>"), "a&amp;lt;&quot;'&lt;&gt;");
}

// The text's algorithm, written as plainly as it reads: every column's colour
// worked out, each character handed to MakeFontTag.
std::string ReferenceTagsText(const std::vector<std::string>& lines, const Corners& k)
{
    std::size_t w = 0;
    for (const auto& l : lines)
        w = std::max(w, l.size());
    // A text without a single byte gives nothing at all, not even the breaks of its empty lines.
    if (w == 0)
        return {};
    const std::size_t n = lines.size();
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // Starts empty on each line, so a lead byte at a line's end is dropped and cannot pair
        // with the next line's first byte.
        std::string pending;
        for (std::size_t j = 0; j < lines[i].size(); ++j) {
            int rgb[3];
            for (int c = 0; c < 3; ++c) {
                auto byteOf = [c](COLORREF v) { return double((v >> (8 * c)) & 0xFF); };
                double tl = byteOf(k[0]), tr = byteOf(k[1]), bl = byteOf(k[2]), br = byteOf(k[3]);
                double l = n == 1 ? 0 : (bl - tl) / double(n - 1);
                double r = n == 1 ? 0 : (br - tr) / double(n - 1);
                double di = double(i);
                // The step per column between this line's left and right edge colours. A width of
                // one has no second column to reach, so the step is 0 and the left edge colour
                // stands.
                double h = w == 1 ? 0 : ((di * r + tr) - (di * l + tl)) / double(w - 1);
                double o = di * l;
                // The order of the operations matters, since the result is truncated. Over eight
                // columns up to 61, the last is 7 x (61 / 7), which comes to just under 61 and
                // gives 60. Another grouping could round differently and move a byte by one.
                rgb[c] = ClampChannel((double(j) * h + o) + tl);
            }
            COLORREF color = RGB(std::uint8_t(rgb[0]), std::uint8_t(rgb[1]), std::uint8_t(rgb[2]));
            auto b = static_cast<std::uint8_t>(lines[i][j]);
            // The trail test comes first because many bytes can be lead or trail. In 81 81 the
            // second byte completes the character and does not start a new one, and the pair takes
            // the colour of its second column.
            if (!pending.empty() && IsDBCSTrailByte(b)) {
                out += MakeFontTag(pending + char(b), color);
                pending.clear();
            } else if (pending.empty() && IsDBCSLeadByte(b)) {
                pending = char(b);
            } else {
                // Reached with a lead byte still pending when the next byte is no trail byte. The
                // lead is dropped and this byte is written alone, yet the lead keeps its column:
                // in 82, blank, b the blank has the colour of column 1.
                out += MakeFontTag(std::string(1, char(b)), color);
                pending.clear();
            }
        }
        out += "<br>\r\n";
    }
    return out;
}

TEST(TagsText, MatchesPlainAlgorithmOnRandomTexts)
{
    // A fixed seed makes each run use the same texts, so a failing round can be repeated by its
    // number.
    std::mt19937 rng(20261218);
    // Bytes weighted towards the ones that change the character grouping.
    const std::string pool = "ab &\"<>'\t\x01\x40\x5C\x7E\x7F\x80\x81\x9F\xA0\xB1\xDF\xE0\xFC\xFD\xFF";
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines(1 + rng() % 6);
        for (auto& line : lines) {
            line.resize(rng() % 40);
            for (char& c : line)
                c = rng() % 4 == 0 ? char(rng() % 256) : pool[rng() % pool.size()];
        }
        // All 32 bits are random, so the high byte, which must have no effect, is filled too.
        Corners k = {COLORREF(rng()), COLORREF(rng()), COLORREF(rng()), COLORREF(rng())};
        SCOPED_TRACE(round);
        ASSERT_EQ(BuildTagsText(lines, k), ReferenceTagsText(lines, k));
        ASSERT_EQ(TagsTextSize(lines), ReferenceTagsText(lines, k).size());
        ExpectUtf8Form(lines, k, ReferenceTagsText(lines, k));
    }
}

} // namespace
