/*
 * Checks the bytes of the HTML page that wraps the coloured tags, and the helpers behind its style
 * attribute. Font fills a LOGFONT; BuildPreviewPage turns it, a background, finished tags and a
 * dpi into the page. LogHeightToPoints and EscapeFaceName, whose results show up in that style,
 * also have tables of their own. The hostile faces go through WriteRenderedOutput as well, so both
 * ways of making a page must give the same escaped string. Text is CP932 unless a case asks for
 * UTF-8. The last test concerns path strings only.
 */
#include "core_gradient/page.h"
#include "core_gradient/rendered_output.h"
#include "core_gradient/tags_text.h"
#include "core_text/code_page.h"
#include "support/hostile_faces.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// "ＭＳ Ｐゴシック" in CP932.
const std::string kFace
    = Cp932FromUtf8("\xEF\xBC\xAD\xEF\xBC\xB3\x20\xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");

// The height comes first because the size tests vary it alone. A negative height gives a positive
// point size, so -16 at 96 dpi is the usual 12pt.
LOGFONT Font(std::int32_t height, std::int32_t weight = 0, std::uint8_t italic = 0, const std::string& face = kFace)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.setFaceName(face);
    return lf;
}

TEST(PreviewPage, WritesTheExamplePage)
{
    const std::string tags = BuildTagsText({"a"}, {0, 0, 0, 0});
    // The tags go into the body as they are, already holding their markup and line break. The size
    // is 16 x 72 / 96 = 12 points.
    EXPECT_EQ(BuildPreviewPage(RGB(255, 255, 255), Font(-16), tags, 96),
        "<html><body bgcolor=\"#ffffff\" style=\"font-family:'" + kFace
            + "';font-style:normal;font-weight:0;font-size:12pt;\">\r\n\r\n"
              "<font color=\"#000000\">a</font><br>\r\n"
              "\r\n</body></html>\r\n");
}

TEST(PreviewPage, EmptyTagsAndHighByteOfBackground)
{
    // A COLORREF holds red in its lowest byte, so 0x102030 reads as red 30, green 20, blue 10 and
    // comes out reversed as #302010. The top byte FF must leave no trace.
    EXPECT_EQ(BuildPreviewPage(0xFF102030u, Font(-16, 0, 0, "Arial"), "", 96),
        "<html><body bgcolor=\"#302010\" style=\"font-family:'Arial';font-style:normal;"
        "font-weight:0;font-size:12pt;\">\r\n\r\n\r\n</body></html>\r\n");
}

TEST(PreviewPage, StyleFollowsTheFont)
{
    const struct
    {
        const char* name;
        LOGFONT font;
        int dpi;
        const char* style;
    } cases[] = {
        {"italic_one", Font(-16, 0, 1, "A"), 96, "font-family:'A';font-style:italic;font-weight:0;font-size:12pt;"},
        {"italic_any_nonzero", Font(-16, 0, 0x80, "A"), 96,
            "font-family:'A';font-style:italic;font-weight:0;font-size:12pt;"},
        {"bold", Font(-13, 700, 0, "A"), 96, "font-family:'A';font-style:normal;font-weight:700;font-size:10pt;"},
        {"negative_weight", Font(-16, -1, 0, "A"), 96,
            "font-family:'A';font-style:normal;font-weight:-1;font-size:12pt;"},
        {"positive_height", Font(16, 0, 0, "A"), 96,
            "font-family:'A';font-style:normal;font-weight:0;font-size:-11pt;"},
        {"other_dpi", Font(-16, 0, 0, "A"), 120, "font-family:'A';font-style:normal;font-weight:0;font-size:10pt;"},
        {"escaped_face", Font(-16, 0, 0, "a'b"), 96,
            "font-family:'a\\27 b';font-style:normal;font-weight:0;font-size:12pt;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page = BuildPreviewPage(0, c.font, "", c.dpi);
        // The 7 skips the length of style=" itself. The end is the first quote followed by > and a
        // line break; the quote after bgcolor is followed by a blank, so it does not match.
        const std::size_t from = page.find("style=\"") + 7;
        EXPECT_EQ(page.substr(from, page.find("\">\r\n") - from), c.style);
    }
}

TEST(PreviewPage, LogHeightToPoints)
{
    // The points agree with (-72 x height + dpi / 2) / dpi, cut towards zero. For -13 that is (936
    // + 48) / 96 = 10.25, so 10; for 16 it is (-1152 + 48) / 96 = -11.5, so -11 and not -12.
    // INT_MIN x 72 wraps to 0, and -72 x INT_MAX wraps to 72. A dpi of zero or less gives 0.
    const struct
    {
        std::int32_t height;
        int dpi;
        int points;
    } cases[] = {
        {-16, 96, 12},
        {-15, 96, 11},
        {-13, 96, 10},
        {-12, 96, 9},
        {0, 96, 0},
        {16, 96, -11},
        {-16, 120, 10},
        {-1, 96, 1},
        {1, 96, 0},
        // 32-bit arithmetic wraps rather than overflowing; no size is refused.
        {INT_MIN, 96, 0},
        {INT_MAX, 1, 72},
        {-16, 0, 0},
        {-16, -96, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " at " << c.dpi);
        EXPECT_EQ(LogHeightToPoints(Font(c.height), c.dpi), c.points);
    }
}

TEST(PreviewPage, EscapesFaceName)
{
    const struct
    {
        const char* name;
        std::string face;
        std::string escaped;
    } cases[] = {
        // Letters, digits, blanks and whole double-byte characters stay.
        {"plain", "Arial Unicode MS 2", "Arial Unicode MS 2"},
        {"japanese_unchanged", kFace, kFace},
        {"trail_5c_unchanged", "\x95\x5C\x83\x5C", "\x95\x5C\x83\x5C"},
        {"punctuation", "M-PRO_1.0@&", "M\\2d PRO\\5f 1\\2e 0\\40 \\26 "},
        {"apostrophe_and_backslash", "a'b\\c", "a\\27 b\\5c c"},
        {"control_bytes", std::string("a\x01\x1F\x7F", 4) + "\t", "a\\01 \\1f \\7f \\09 "},
        // The blank after an escape keeps a following hex digit a letter.
        {"hex_digit_after_escape", "'a", "\\27 a"},
        {"trail_5c_then_backslash", "\x95\x5C\\", "\x95\x5C\\5c "},
        {"lone_lead_at_end", "a\x82", "a\\fffd "},
        {"lead_then_control", std::string("\x82\x01", 2), "\\fffd \\01 "},
        {"halfwidth_katakana", "\xB1\xDF", "\\ff71 \\ff9f "},
        {"single_bytes_of_no_character", "\x80\xA0\xFD", "\\80 \\f8f0 \\f8f1 "},
        {"undefined_pair", "\x85\x40", "\\fffd "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeFaceName(c.face), c.escaped);
    }
}

// Every page the core makes (the program's own, and a page in CP932 or in
// UTF-8 with its declaration) holds the face as one CSS string.
TEST(PreviewPage, HostileFacesStayInTheirString)
{
    for (const HostileFace& c : HostileFaces()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeFaceName(c.face), c.escaped);
        LOGFONT font = Font(-16, 0, 0, c.face);
        // The text goes on past the closing apostrophe to the next property, so a face that ended
        // its string early or ran over the end would not match.
        const std::string style = "style=\"font-family:'" + c.escaped + "';font-style:normal;";
        EXPECT_NE(BuildPreviewPage(0, font, "", 96).find(style), std::string::npos);
        for (TagsEncoding encoding : {TagsEncoding::Cp932, TagsEncoding::Utf8}) {
            RenderRequest request;
            request.page = true;
            request.encoding = encoding;
            request.font = font;
            std::string page;
            StringSink sink(page);
            WriteRenderedOutput(request, {}, sink);
            // The escapes are plain ASCII, but double-byte characters kept in the face change
            // their bytes in UTF-8, so the expected style is converted along with the page.
            EXPECT_NE(page.find(encoding == TagsEncoding::Utf8 ? Utf8FromCp932(style) : style), std::string::npos)
                << page;
        }
    }
}

TEST(PreviewPage, TempPathBesideExecutable)
{
    // Only a dot after the last slash starts an extension: the one in tw-2.0 stays, and of two in
    // the name the last is replaced. A leading dot counts too, so .hidden becomes .tmp.
    const struct
    {
        const char* exe;
        std::optional<std::string> tmp;
    } cases[] = {
        {"/opt/tw/tintwr", "/opt/tw/tintwr.tmp"},
        {"/opt/tw/tintwr.bin", "/opt/tw/tintwr.tmp"},
        {"/opt/tw/tintwr.a.b", "/opt/tw/tintwr.a.tmp"},
        {"/opt/tw-2.0/tintwr", "/opt/tw-2.0/tintwr.tmp"},
        {"/opt/.hidden", "/opt/.tmp"},
        {"/opt/tw/tintwr.tmp", std::nullopt}, // never the executable itself
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe);
        EXPECT_EQ(TempPreviewPath(c.exe), c.tmp);
    }
}

} // namespace
