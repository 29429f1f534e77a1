#include "core_base/code_page.h"

#include <gtest/gtest.h>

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
    {"ascii", "abc\r\n", "abc\r\n"},
    {"hiragana", "\xE3\x81\x82", "\x82\xA0"},                    // あ
    {"kanji_with_5c_trail", "\xE8\xA1\xA8", "\x95\x5C"},         // 表
    {"halfwidth_katakana", "\xEF\xBD\xB1", "\xB1"},              // ｱ
    {"fullwidth_face", "\xEF\xBC\xAD\xEF\xBC\xB3", "\x82\x6C\x82\x72"},  // ＭＳ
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
    EXPECT_EQ(Cp932FromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b");  // emoji
    EXPECT_EQ(Cp932FromUtf8("a\xC3\xA9" "b"), "a?b");          // é is not in CP932
    EXPECT_EQ(Cp932FromUtf8("a\xFF" "b"), "a?b");              // not UTF-8
    EXPECT_EQ(Cp932FromUtf8("a\xE3\x81"), "a?");               // cut short
    EXPECT_EQ(Cp932FromUtf16(u"x\xD800y"), "x?y");             // unpaired surrogate
    EXPECT_EQ(Cp932FromUtf16(u"x\U0001F600y"), "x?y");         // a pair CP932 lacks
    EXPECT_EQ(Cp932FromUtf16(u"\x3042"), "\x82\xA0");
}

TEST(CodePage, InvalidCodePageBytesDecodeAsReplacement)
{
    EXPECT_EQ(Utf8FromCp932("a\x82"), "a\xEF\xBF\xBD");          // lone lead byte at the end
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

}
