#include "core_text/code_page.h"
#include "core_text/cp932_utf8_chars.h"
#include "core_text/utf8_sink.h"

#include <gtest/gtest.h>

namespace {

// Converting in pieces, cut anywhere (inside a double-byte character too),
// gives what converting the whole text gives.
TEST(Utf8Sink, PiecesCutAnywhereConvertAsTheWhole)
{
    const std::string texts[] = {
        "<font color=\"#ff0000\">\x82\xA0</font>",
        "\x95\x5C\x83\x5C\x81\x81\xE0\x40", // trail bytes 0x5C and 0x40, a lead as a trail
        "a\x82 b\x82<\xA0\xB1", // lone lead bytes before non-trail bytes
        "\x82\xA0\x82", // a lead byte at the very end
        "\x85\x40\x80\xFD", // undefined codes
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        const std::string whole = Utf8FromCp932(text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            std::string out;
            StringSink next(out);
            Utf8FromCp932Sink sink(next);
            sink.Write(text.data(), cut);
            sink.Write(text.data() + cut, text.size() - cut);
            sink.Finish();
            EXPECT_EQ(out, whole) << "cut at " << cut;
        }
        std::string out;
        StringSink next(out);
        Utf8FromCp932Sink sink(next);
        for (char c : text)
            sink.Write(&c, 1);
        sink.Finish();
        EXPECT_EQ(out, whole) << "byte by byte";
    }
}

} // namespace

namespace {

// The table of characters gives for each what the converter gives for it
// alone, and is there at all (otherwise every UTF-8 output takes the slow
// way).
TEST(Cp932Utf8Chars, EveryCharacterAsTheConverterGivesIt)
{
    const Cp932Utf8Chars* chars = Cp932Utf8Chars::Get();
    ASSERT_NE(chars, nullptr);
    auto text = [](const Utf8Char& c) { return std::string(c.bytes, c.size); };
    for (int b = 0; b < 256; ++b) {
        if (!IsDBCSLeadByte(std::uint8_t(b))) {
            EXPECT_EQ(text(chars->Single(std::uint8_t(b))), Utf8FromCp932(std::string(1, char(b)))) << b;
        }
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (IsDBCSLeadByte(std::uint8_t(lead)) && IsDBCSTrailByte(std::uint8_t(trail))) {
                const std::string pair = {char(lead), char(trail)};
                ASSERT_EQ(text(chars->Double(std::uint8_t(lead), std::uint8_t(trail))), Utf8FromCp932(pair))
                    << lead << " " << trail;
            }
}

} // namespace
