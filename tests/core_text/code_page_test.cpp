#include "core_text/code_page.h"
#include "support/iconv_code_page.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

struct Case
{
    const char* name;
    std::string utf8;
    std::string cp932;
};

// Characters CP932 holds map both ways; the yen sign and the wave dash take
// the code page's own forms.
const Case kBoth[] = {
    {"ascii", "abc\r\n", "abc\r\n"}, {"hiragana", "\xE3\x81\x82", "\x82\xA0"}, // あ
    {"kanji_with_5c_trail", "\xE8\xA1\xA8", "\x95\x5C"}, // 表
    {"halfwidth_katakana", "\xEF\xBD\xB1", "\xB1"}, // ｱ
    {"fullwidth_face", "\xEF\xBC\xAD\xEF\xBC\xB3", "\x82\x6C\x82\x72"}, // ＭＳ
};

TEST(CodePage, ConvertsBothWays)
{
    for (const Case& c : kBoth) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cp932FromUtf8(c.utf8), c.cp932);
        EXPECT_EQ(Utf8FromCp932(c.cp932), c.utf8);
    }
}

TEST(CodePage, UnmappableAndMalformedBecomeQuestionMarks)
{
    EXPECT_EQ(Cp932FromUtf8("a\xF0\x9F\x98\x80"
                            "b"),
        "a?b"); // emoji
    EXPECT_EQ(Cp932FromUtf8("a\xC4\x80"
                            "b"),
        "a?b"); // Ā: neither in CP932 nor fitted
    EXPECT_EQ(Cp932FromUtf8("a\xFF"
                            "b"),
        "a?b"); // not UTF-8
    EXPECT_EQ(Cp932FromUtf8("a\xE3\x81"), "a?"); // cut short
    EXPECT_EQ(Cp932FromUtf16(u"x\xD800y"), "x?y"); // unpaired surrogate
    EXPECT_EQ(Cp932FromUtf16(u"x\U0001F600y"), "x?y"); // a pair CP932 lacks
    EXPECT_EQ(Cp932FromUtf16(u"\x3042"), "\x82\xA0");
}

TEST(CodePage, InvalidCodePageBytesDecodeAsReplacement)
{
    EXPECT_EQ(Utf8FromCp932("a\x82"), "a\xEF\xBF\xBD"); // lone lead byte at the end
    EXPECT_EQ(Utf16FromCp932("\x82\xA0z"), u"\x3042z");
}

TEST(CodePage, LeadAndTrailRanges)
{
    int leads = 0, trails = 0;
    for (int b = 0; b < 256; ++b) {
        leads += IsDBCSLeadByte(std::uint8_t(b));
        trails += IsDBCSTrailByte(std::uint8_t(b));
    }
    EXPECT_EQ(leads, (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1));
    EXPECT_EQ(trails, (0x7E - 0x40 + 1) + (0xFC - 0x80 + 1));
    EXPECT_FALSE(IsDBCSLeadByte(0x80));
    EXPECT_FALSE(IsDBCSLeadByte(0xA0));
    EXPECT_FALSE(IsDBCSLeadByte(0xFD));
    EXPECT_FALSE(IsDBCSTrailByte(0x7F));
}

// The converter against the C library's iconv, the conversion it replaces,
// with the best fit where iconv refuses: the same bytes for every code and
// character, for malformed input, and for random mixed text, whole or in
// pieces.

std::string Hex(std::string_view s)
{
    std::string out;
    char b[4];
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

std::string Utf8Of(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

std::u16string Utf16Of(char32_t c)
{
    if (c < 0x10000)
        return std::u16string(1, char16_t(c));
    c -= 0x10000;
    return {char16_t(0xD800 + (c >> 10)), char16_t(0xDC00 + (c & 0x3FF))};
}

struct BestFitRow
{
    bool both; // a single byte that round-trips, not only an encoding
    char32_t c;
    std::string cp932;
};

// The best-fit table the converter is built with.
const std::vector<BestFitRow>& BestFitTable()
{
    static const std::vector<BestFitRow> rows = [] {
        std::vector<BestFitRow> r;
        std::ifstream in(TINTWR_CP932_BEST_FIT);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            std::string direction, code, hex;
            fields >> direction >> code >> hex;
            std::string bytes;
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
            r.push_back({direction == "both", char32_t(std::stoul(code.substr(2), nullptr, 16)), bytes});
        }
        return r;
    }();
    return rows;
}

const BestFitRows& Fit()
{
    static const BestFitRows fit = [] {
        BestFitRows f;
        for (const BestFitRow& row : BestFitTable()) {
            f.encode[row.c] = row.cp932;
            if (row.both)
                f.decode[static_cast<unsigned char>(row.cp932[0])] = row.c;
        }
        return f;
    }();
    return fit;
}

void ExpectDecodesAsIconv(std::string_view cp932)
{
    ASSERT_EQ(Utf8FromCp932(cp932), IconvUtf8FromCp932(cp932, Fit())) << Hex(cp932);
    ASSERT_EQ(Utf16FromCp932(cp932), IconvUtf16FromCp932(cp932, Fit())) << Hex(cp932);
}

void ExpectEncodesAsIconv(std::string_view utf8, std::u16string_view utf16)
{
    ASSERT_EQ(Cp932FromUtf8(utf8), IconvCp932FromUtf8(utf8, Fit())) << Hex(utf8);
    ASSERT_EQ(Cp932FromUtf16(utf16), IconvCp932FromUtf16(utf16, Fit())) << Hex(utf8);
}

TEST(CodePageAgainstIconv, EveryByteAndBytepairDecodes)
{
    for (int b = 0; b < 256; ++b) {
        ExpectDecodesAsIconv(std::string(1, char(b)));
        if (!IsDBCSLeadByte(std::uint8_t(b)))
            continue;
        for (int t = 0; t < 256; ++t)
            ExpectDecodesAsIconv(std::string{char(b), char(t), 'x'});
    }
}

TEST(CodePageAgainstIconv, EveryCharacterEncodes)
{
    // The whole Basic Multilingual Plane, the language tags that iconv drops
    // and their neighbours, and a stride through the other planes.
    std::vector<char32_t> chars;
    for (char32_t c = 0; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            chars.push_back(c);
    for (char32_t c = 0xDFF00; c < 0xE0200; ++c)
        chars.push_back(c);
    for (char32_t c = 0x10000; c <= 0x10FFFF; c += 251)
        chars.push_back(c);
    chars.push_back(0x10FFFF);
    for (char32_t c : chars)
        ExpectEncodesAsIconv(Utf8Of(c) + "x", Utf16Of(c) + u"x");
}

TEST(CodePageAgainstIconv, MalformedInput)
{
    const char* const utf8[] = {
        "\x80",
        "\xBF"
        "a",
        "\xC0\x80",
        "\xC1\xBF",
        "\xC2",
        "\xC2"
        "a",
        "\xE3\x81",
        "\xE3\x81"
        "a",
        "\xE3"
        "a"
        "\x81",
        "\xE0\x80\x80",
        "\xE0\x9F\xBF",
        "\xED\xA0\x80",
        "\xED\xBF\xBF",
        "\xEF\xBB\xBF"
        "a",
        "\xF0\x80\x80\x80",
        "\xF0\x8F\xBF\xBF",
        "\xF4\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xF7\xBF\xBF\xBF",
        "\xF8\x88\x80\x80\x80",
        "\xFC\x84\x80\x80\x80\x80",
        "\xFE",
        "\xFF\xFF",
        "\xF0\x9F\x98",
        "\xF0\x9F"
        "a",
        "\xE3\x81\x82\x80\x80",
    };
    for (const char* s : utf8) {
        SCOPED_TRACE(Hex(s));
        ASSERT_EQ(Cp932FromUtf8(s), IconvCp932FromUtf8(s, Fit()));
        ASSERT_EQ(Cp932FromUtf8(std::string("ab") + s + "cd"), IconvCp932FromUtf8(std::string("ab") + s + "cd", Fit()));
    }
    const std::u16string utf16[] = {
        u"\xD800",
        u"\xDC00",
        u"\xDC00\xD800",
        u"\xD800\xD800\xDC00",
        u"\xDBFF\xDFFF",
        u"\xD83D\xDE00",
        u"\xDB40\xDC01",
        u"\xFEFF",
        u"\xFFFE",
        u"\xFFFF",
    };
    for (const std::u16string& s : utf16) {
        ASSERT_EQ(Cp932FromUtf16(s), IconvCp932FromUtf16(s, Fit()));
        ASSERT_EQ(Cp932FromUtf16(u"ab" + s + u"cd"), IconvCp932FromUtf16(u"ab" + s + u"cd", Fit()));
    }
}

// Random text made of ASCII runs of every length (so that the runs start
// and end at every offset of the processor's blocks), characters of the
// code page, and bad input.
std::string RandomCp932(std::mt19937& rng)
{
    std::string s;
    const int parts = int(rng() % 12);
    for (int i = 0; i < parts; ++i) {
        switch (rng() % 5) {
        case 0:
        case 1: s.append(rng() % 40, char('a' + rng() % 26)); break;
        case 2: {
            const std::uint8_t lead = std::uint8_t(rng() % 2 ? 0x81 + rng() % 31 : 0xE0 + rng() % 29);
            s += char(lead);
            s += char(0x40 + rng() % 0xBD);
            break;
        }
        case 3: s += char(0xA1 + rng() % 63); break;
        default: s += char(rng() % 256); break;
        }
    }
    return s;
}

std::u16string RandomUtf16(std::mt19937& rng)
{
    std::u16string s;
    const int parts = int(rng() % 12);
    for (int i = 0; i < parts; ++i) {
        switch (rng() % 6) {
        case 0:
        case 1: s.append(rng() % 40, char16_t('a' + rng() % 26)); break;
        case 2: s += char16_t(0x3040 + rng() % 0x60); break;
        case 3: s += char16_t(0x4E00 + rng() % 0x5000); break;
        case 4: s += Utf16Of(0x10000 + rng() % 0x100000); break;
        default: s += char16_t(rng() % 0x10000); break;
        }
    }
    return s;
}

std::string RandomUtf8(std::mt19937& rng)
{
    std::string s;
    for (char16_t c : RandomUtf16(rng))
        s += c >= 0xD800 && c <= 0xDFFF ? std::string(1, char(0x80 + rng() % 0x80)) : Utf8Of(c);
    if (rng() % 4 == 0)
        s += Utf8Of(0x10000 + rng() % 0x100000);
    if (rng() % 4 == 0)
        s.insert(rng() % (s.size() + 1), 1, char(rng() % 256));
    return s;
}

// Converts text in pieces cut at the given places, with last set on the
// final piece only, carrying over what each step leaves unread.
template <typename Out, typename In, typename Fn>
Out InPieces(std::basic_string_view<In> text, std::vector<std::size_t> cuts, Fn append)
{
    Out out;
    std::basic_string<In> carry;
    std::size_t from = 0;
    cuts.push_back(text.size());
    for (std::size_t cut : cuts) {
        carry += text.substr(from, cut - from);
        from = cut;
        const bool last = cut == text.size();
        const std::size_t read = append(out, std::basic_string_view<In>(carry), last);
        EXPECT_TRUE(!last || read == carry.size());
        carry.erase(0, read);
    }
    return out;
}

std::vector<std::size_t> RandomCuts(std::mt19937& rng, std::size_t size)
{
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; size > 0 && (at += 1 + rng() % 5) < size;)
        cuts.push_back(at);
    return cuts;
}

TEST(CodePageAgainstIconv, RandomTextWholeAndInPieces)
{
    std::mt19937 rng(932);
    for (int round = 0; round < 3000; ++round) {
        const std::string cp932 = RandomCp932(rng);
        ExpectDecodesAsIconv(cp932);
        const std::vector<std::size_t> cuts = RandomCuts(rng, cp932.size());
        EXPECT_EQ(InPieces<std::string>(std::string_view(cp932), cuts, AppendUtf8FromCp932), Utf8FromCp932(cp932))
            << Hex(cp932);
        EXPECT_EQ(InPieces<std::u16string>(std::string_view(cp932), cuts, AppendUtf16FromCp932), Utf16FromCp932(cp932))
            << Hex(cp932);

        const std::string utf8 = RandomUtf8(rng);
        ASSERT_EQ(Cp932FromUtf8(utf8), IconvCp932FromUtf8(utf8, Fit())) << Hex(utf8);
        EXPECT_EQ(InPieces<std::string>(std::string_view(utf8), RandomCuts(rng, utf8.size()), AppendCp932FromUtf8),
            Cp932FromUtf8(utf8))
            << Hex(utf8);

        const std::u16string utf16 = RandomUtf16(rng);
        ASSERT_EQ(Cp932FromUtf16(utf16), IconvCp932FromUtf16(utf16, Fit()));
        EXPECT_EQ(
            InPieces<std::string>(std::u16string_view(utf16), RandomCuts(rng, utf16.size()), AppendCp932FromUtf16),
            Cp932FromUtf16(utf16));
    }
}

TEST(CodePage, PieceLeavesACutCharacterUnread)
{
    std::string out;
    EXPECT_EQ(AppendUtf8FromCp932(out, "ab\x82", false), 2u);
    EXPECT_EQ(AppendUtf8FromCp932(out, "\x82\xA0", false), 2u);
    EXPECT_EQ(out, "ab\xE3\x81\x82");
    out.clear();
    EXPECT_EQ(AppendCp932FromUtf8(out, "a\xE3\x81", false), 1u);
    EXPECT_EQ(AppendCp932FromUtf8(out,
                  "a\xE3"
                  "b",
                  false),
        3u); // not cut off: malformed
    EXPECT_EQ(out, "aa?b");
    out.clear();
    EXPECT_EQ(AppendCp932FromUtf16(out, u"a\xD83D", false), 1u);
    EXPECT_EQ(AppendCp932FromUtf16(out, u"a\xD83D", true), 2u);
    EXPECT_EQ(out, "aa?");
}

TEST(CodePage, LongTextsConvertAcrossPieceBoundaries)
{
    // Long enough for several of the converter's internal pieces, with a
    // double-byte character across every kind of boundary; with half-width
    // katakana (three bytes in UTF-8) between them, the output outgrows the
    // room reserved for it.
    for (const char* filler : {"a", "\xB1"}) {
        std::string cp932;
        std::u16string utf16;
        for (int i = 0; i < 40000; ++i) {
            cp932 += i % 7 == 0 ? "\x95\x5C" : filler;
            utf16 += i % 7 == 0 ? u'\x8868' : filler[0] == 'a' ? u'a' : u'\xFF71';
        }
        EXPECT_EQ(Utf16FromCp932(cp932), utf16);
        EXPECT_EQ(Cp932FromUtf16(utf16), cp932);
        EXPECT_EQ(Cp932FromUtf8(Utf8FromCp932(cp932)), cp932);
        EXPECT_EQ(Utf8FromCp932(cp932), IconvUtf8FromCp932(cp932, Fit()));
    }
}

TEST(CodePage, AppliesEveryBestFitRow)
{
    ASSERT_GE(BestFitTable().size(), 80u);
    for (const BestFitRow& row : BestFitTable()) {
        SCOPED_TRACE(Hex(Utf8Of(row.c)));
        EXPECT_EQ(Cp932FromUtf8(Utf8Of(row.c)), row.cp932);
        EXPECT_EQ(Cp932FromUtf16(Utf16Of(row.c)), row.cp932);
        if (row.both) {
            EXPECT_EQ(Utf8FromCp932(row.cp932), Utf8Of(row.c));
            EXPECT_EQ(Utf16FromCp932(row.cp932), Utf16Of(row.c));
        } else {
            // Decoding gives the plain character, which encodes as it did.
            EXPECT_EQ(Cp932FromUtf16(Utf16FromCp932(row.cp932)), row.cp932);
        }
    }
    EXPECT_EQ(Cp932FromUtf8("caf\xC3\xA9 \xC2\xAB\xC2\xB5\xC2\xBB \xE3\x82\x94"),
        "cafe \x81\xE1\x83\xCA\x81\xE2 \x83\x94"); // café «µ» ゔ
}

TEST(CodePage, KeepsTheJisStyleMappings)
{
    const std::pair<const char*, const char*> kept[] = {
        {"\xE3\x80\x9C", "\x81\x60"}, // U+301C wave dash
        {"\xE2\x80\x94", "\x81\x5C"}, // U+2014 em dash
        {"\xE2\x80\x96", "\x81\x61"}, // U+2016 double vertical line
        {"\xE2\x88\x92", "\x81\x7C"}, // U+2212 minus sign
        {"\xE2\x80\xBE", "\x7E"}, // U+203E overline
    };
    for (const auto& [utf8, cp932] : kept)
        EXPECT_EQ(Cp932FromUtf8(utf8), cp932) << Hex(utf8);
}

TEST(CodePage, EveryDefinedCodeRoundTrips)
{
    // Every code that decodes to a character encodes to a code of the same
    // character; single bytes and the first code of each character come back
    // as they were.
    int codes = 0, same = 0;
    auto check = [&](const std::string& code) {
        const std::u16string c = Utf16FromCp932(code);
        if (c.size() != 1 || c[0] == u'\xFFFD')
            return;
        ++codes;
        const std::string back = Cp932FromUtf16(c);
        ASSERT_EQ(Utf16FromCp932(back), c) << Hex(code);
        if (code.size() == 1) {
            ASSERT_EQ(back, code) << Hex(code);
        }
        same += back == code;
    };
    for (int b = 0; b < 256; ++b) {
        if (!IsDBCSLeadByte(std::uint8_t(b))) {
            check(std::string(1, char(b)));
            continue;
        }
        for (int t = 0; t < 256; ++t)
            check(std::string{char(b), char(t)});
    }
    EXPECT_EQ(codes, (256 - 60) + 9604); // every byte but the lead bytes, and the two-byte codes
    EXPECT_GT(same, codes - 400);
}

} // namespace

// The piece functions into exactly the room their Max... functions give:
// the fast loops write ahead of what they convert and must stay inside it
// (the sanitizer build checks the bounds of the vectors).
TEST(CodePage, PiecesStayWithinTheirRoom)
{
    std::mt19937 rng(4);
    for (int round = 0; round < 2000; ++round) {
        std::string cp932 = RandomCp932(rng);
        cp932 += std::string(rng() % 80, 'a') + RandomCp932(rng);
        std::vector<char> utf8(MaxUtf8FromCp932(cp932.size()));
        const CodePageStep a = ConvertUtf8FromCp932(cp932, utf8.data(), true);
        EXPECT_EQ(std::string(utf8.data(), a.written), Utf8FromCp932(cp932)) << Hex(cp932);
        std::vector<char16_t> utf16(MaxUtf16FromCp932(cp932.size()));
        const CodePageStep b = ConvertUtf16FromCp932(cp932, utf16.data(), true);
        EXPECT_EQ(std::u16string(utf16.data(), b.written), Utf16FromCp932(cp932)) << Hex(cp932);

        const std::string text8 = std::string(rng() % 80, 'b') + RandomUtf8(rng) + std::string(rng() % 80, 'c');
        std::vector<char> fromUtf8(MaxCp932FromUtf8(text8.size()));
        const CodePageStep c = ConvertCp932FromUtf8(text8, fromUtf8.data(), true);
        EXPECT_EQ(std::string(fromUtf8.data(), c.written), Cp932FromUtf8(text8)) << Hex(text8);

        const std::u16string text16 = std::u16string(rng() % 40, u'd') + RandomUtf16(rng) + RandomUtf16(rng);
        std::vector<char> fromUtf16(MaxCp932FromUtf16(text16.size()));
        const CodePageStep d = ConvertCp932FromUtf16(text16, fromUtf16.data(), true);
        EXPECT_EQ(std::string(fromUtf16.data(), d.written), Cp932FromUtf16(text16));
    }
}
