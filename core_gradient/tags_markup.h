#pragma once

// The markup of each format of the tags text: how a piece of one colour
// opens and closes, how a line ends, and which of the text's bytes each
// format escapes and how. Each format is a class of static functions that
// the generators take as a template argument. Internal to the gradient
// library.

#include "core_gradient/xterm_palette.h"
#include "core_text/code_page.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tags_detail {

// The length of a piece of markup kept in an array that is stored whole:
// up to its first zero byte, or the whole array.
template <std::size_t N>
constexpr std::size_t PieceSize(const char (&piece)[N])
{
    std::size_t n = 0;
    while (n < N && piece[n] != 0)
        ++n;
    return n;
}

struct HexPairs
{
    char digits[256][2];
};

constexpr HexPairs MakeHexPairs()
{
    HexPairs t{};
    constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 256; ++i) {
        t.digits[i][0] = hex[i >> 4];
        t.digits[i][1] = hex[i & 15];
    }
    return t;
}

inline constexpr HexPairs kHex = MakeHexPairs();

// Per byte: whether it is a lead byte, a trail byte, and how many bytes its
// escaping adds. Made from the code page's own lead and trail tests.
inline constexpr std::uint8_t kLead = 1;
inline constexpr std::uint8_t kTrail = 2;
inline constexpr int kExtraShift = 2;

struct ByteClasses
{
    std::uint8_t of[256];
};

// The characters that Markdown reads as markup wherever they stand.
constexpr bool IsMarkdownChar(std::uint8_t b)
{
    return b == '\\' || b == '`' || b == '*' || b == '_' || b == '~' || b == '[' || b == ']' || b == '#' || b == '|';
}

// The bytes of a numeric character reference, "&#NN;".
constexpr int ReferenceSize(std::uint8_t b) { return b >= 100 ? 6 : 5; }

// A control character that a terminal would act on: the C0 controls but
// TAB, DEL, and the C1 controls (U+0080 to U+009F; in CP932 only 0x80 is a
// single byte, which the code page reads as U+0080).
constexpr bool IsTerminalControl(unsigned c) { return (c < 0x20 && c != '\t') || (c >= 0x7F && c < 0xA0); }

// html: the four characters that HTML escapes; blank: the blank, written
// as a no-break space; markdown: the characters that Markdown reads, as
// numeric character references; controls: the terminal's controls, as
// caret stand-ins.
constexpr ByteClasses MakeByteClasses(bool html, bool blank, bool markdown = false, bool controls = false)
{
    ByteClasses t{};
    for (int i = 0; i < 256; ++i) {
        const auto b = std::uint8_t(i);
        int extra = !html ? 0 : b == '&' ? 4 : b == '"' ? 5 : (b == '<' || b == '>') ? 3 : 0;
        if (blank && b == ' ')
            extra = html ? 5 : 1;
        if (markdown && IsMarkdownChar(b))
            extra = ReferenceSize(b) - 1;
        if (controls && IsTerminalControl(b) && b <= 0x80)
            extra = b == 0x80 ? 3 : 1;
        t.of[i] = std::uint8_t(
            (IsDBCSLeadByte(b) ? kLead : 0) | (IsDBCSTrailByte(b) ? kTrail : 0) | (extra << kExtraShift));
    }
    return t;
}

inline constexpr ByteClasses kClass = MakeByteClasses(true, false);
inline constexpr ByteClasses kHtmlBlankClass = MakeByteClasses(true, true);
inline constexpr ByteClasses kBlankClass = MakeByteClasses(false, true);
inline constexpr ByteClasses kMarkdownClass = MakeByteClasses(true, false, true);
inline constexpr ByteClasses kMarkdownBlankClass = MakeByteClasses(true, true, true);
inline constexpr ByteClasses kControlClass = MakeByteClasses(false, false, false, true);

// The key that merging compares: the colour as written.
inline std::uint32_t RgbKey(int red, int green, int blue)
{
    return std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
}

inline char* PutEscaped(char* p, unsigned char c)
{
    switch (c) {
    case '&': std::memcpy(p, "&amp;", 5); return p + 5;
    case '"': std::memcpy(p, "&quot;", 6); return p + 6;
    case '<': std::memcpy(p, "&lt;", 4); return p + 4;
    case '>': std::memcpy(p, "&gt;", 4); return p + 4;
    default: *p = char(c); return p + 1;
    }
}

// "&#NN;" for a character of ASCII.
inline char* PutReference(char* p, unsigned char c)
{
    *p++ = '&';
    *p++ = '#';
    if (c >= 100)
        *p++ = char('0' + c / 100);
    *p++ = char('0' + c / 10 % 10);
    *p++ = char('0' + c % 10);
    *p++ = ';';
    return p;
}

// The caret stand-in of a terminal control (a code point below 0xA0):
// "^@" to "^_" for the C0 controls, "^?" for DEL, and "M-" before the C0
// stand-in of the code point less 0x80 for a C1 control, as cat -v shows
// such bytes ("M-^[" for U+009B).
inline char* PutStandIn(char* p, unsigned c)
{
    if (c >= 0x80) {
        p[0] = 'M';
        p[1] = '-';
        p += 2;
        c -= 0x80;
    }
    p[0] = '^';
    p[1] = c == 0x7F ? '?' : char(c + 0x40);
    return p + 2;
}

// The formats that write the colour as "#rrggbb" between a head and a mid
// piece: the head is stored whole (its padding included), the mid as two
// bytes and the close as eight, the line break as its own bytes.
template <class F>
struct HexMarkup
{
    static constexpr const ByteClasses& kClasses = kClass;
    static constexpr bool kMarkdown = false;
    static constexpr bool kStandIns = false;
    static std::uint32_t Key(int r, int g, int b) { return RgbKey(r, g, b); }
    static char* Escape(char* q, unsigned char c) { return PutEscaped(q, c); }
    static char* Open(char* q, int r, int g, int b)
    {
        static_assert(sizeof F::kMid == 2 && sizeof F::kClose == 8, "the mid and the close are stored whole");
        std::memcpy(q, F::kHead, sizeof F::kHead);
        q += F::kHeadSize;
        std::memcpy(q + 0, kHex.digits[r], 2);
        std::memcpy(q + 2, kHex.digits[g], 2);
        std::memcpy(q + 4, kHex.digits[b], 2);
        std::memcpy(q + 6, F::kMid, 2);
        return q + 6 + F::kMidSize;
    }
    static char* Close(char* q)
    {
        std::memcpy(q, F::kClose, 8);
        return q + F::kCloseSize;
    }
    static char* Break(char* q)
    {
        std::memcpy(q, F::kBreak, F::kBreakSize);
        return q + F::kBreakSize;
    }
};

// The pieces the two HTML tag forms share: escaped text, a '">' closing the
// opening tag, and "<br>" with CRLF between lines.
struct HtmlTagPieces
{
    static constexpr bool kEscape = true;
    static constexpr bool kBracketsAlone = false;
    static constexpr char kMid[2] = {'"', '>'};
    static constexpr std::size_t kMidSize = PieceSize(kMid);
    static constexpr char kBreak[6] = {'<', 'b', 'r', '>', '\r', '\n'};
    static constexpr std::size_t kBreakSize = PieceSize(kBreak);
};

struct FontMarkup : HexMarkup<FontMarkup>, HtmlTagPieces
{
    static constexpr char kHead[16] = "<font color=\"#";
    static constexpr std::size_t kHeadSize = PieceSize(kHead);
    static constexpr char kClose[8] = {'<', '/', 'f', 'o', 'n', 't', '>', 0};
    static constexpr std::size_t kCloseSize = PieceSize(kClose);
};

struct SpanMarkup : HexMarkup<SpanMarkup>, HtmlTagPieces
{
    static constexpr char kHead[24] = "<span style=\"color:#";
    static constexpr std::size_t kHeadSize = PieceSize(kHead);
    static constexpr char kClose[8] = {'<', '/', 's', 'p', 'a', 'n', '>', 0};
    static constexpr std::size_t kCloseSize = PieceSize(kClose);
};

// BBCode escapes nothing, so a "[" or "]" of the text always stands alone in
// its piece: merged with its neighbours, a "[b]" or "[/color]" of the text
// would read as markup.
struct BBCodeMarkup : HexMarkup<BBCodeMarkup>
{
    static constexpr bool kEscape = false;
    static constexpr bool kBracketsAlone = true;
    static constexpr char kHead[8] = {'[', 'c', 'o', 'l', 'o', 'r', '=', '#'};
    static constexpr std::size_t kHeadSize = PieceSize(kHead);
    static constexpr char kMid[2] = {']', 0};
    static constexpr std::size_t kMidSize = PieceSize(kMid);
    static constexpr char kClose[8] = {'[', '/', 'c', 'o', 'l', 'o', 'r', ']'};
    static constexpr std::size_t kCloseSize = PieceSize(kClose);
    static constexpr char kBreak[2] = {'\r', '\n'};
    static constexpr std::size_t kBreakSize = PieceSize(kBreak);
};

// A channel's decimal digits and the separator after them, stored as four
// bytes and advanced by the length.
struct DecimalTable
{
    char text[256][4];
    std::uint8_t size[256];
};

constexpr DecimalTable MakeDecimals(char separator)
{
    DecimalTable t{};
    for (int i = 0; i < 256; ++i) {
        int n = 0;
        if (i >= 100)
            t.text[i][n++] = char('0' + i / 100);
        if (i >= 10)
            t.text[i][n++] = char('0' + i / 10 % 10);
        t.text[i][n++] = char('0' + i % 10);
        t.text[i][n++] = separator;
        t.size[i] = std::uint8_t(n);
    }
    return t;
}

// The terminal's 24-bit colour sequence before a character, the reset
// before each line's LF.
struct AnsiMarkup
{
    static constexpr bool kEscape = false;
    static constexpr bool kBracketsAlone = false;
    static constexpr bool kMarkdown = false;
    static constexpr bool kStandIns = false;
    static constexpr const ByteClasses& kClasses = kClass;
    static constexpr DecimalTable kSemi = MakeDecimals(';');
    static constexpr DecimalTable kEnd = MakeDecimals('m');

    static std::uint32_t Key(int r, int g, int b) { return RgbKey(r, g, b); }
    static char* Escape(char* q, unsigned char c) { return PutEscaped(q, c); }

    static constexpr char kTrueColor[8] = "\x1b[38;2;";
    static constexpr char kReset[8] = "\x1b[0m\n";

    static char* Open(char* q, int r, int g, int b)
    {
        std::memcpy(q, kTrueColor, sizeof kTrueColor);
        q += PieceSize(kTrueColor);
        std::memcpy(q, kSemi.text[r], 4);
        q += kSemi.size[r];
        std::memcpy(q, kSemi.text[g], 4);
        q += kSemi.size[g];
        std::memcpy(q, kEnd.text[b], 4);
        return q + kEnd.size[b];
    }
    static char* Close(char* q) { return q; }
    static char* Break(char* q)
    {
        std::memcpy(q, kReset, sizeof kReset);
        return q + PieceSize(kReset);
    }
};

// For terminals without 24-bit colour: the nearest colour of the xterm
// palette, ESC[38;5;Nm; merging compares the palette's colours.
struct Ansi256Markup : AnsiMarkup
{
    static std::uint32_t Key(int r, int g, int b) { return std::uint32_t(NearestXterm256(r, g, b)); }
    static char* Open(char* q, int r, int g, int b)
    {
        static constexpr char kPalette[8] = "\x1b[38;5;";
        const int index = NearestXterm256(r, g, b);
        std::memcpy(q, kPalette, sizeof kPalette);
        q += PieceSize(kPalette);
        std::memcpy(q, kEnd.text[index], 4);
        return q + kEnd.size[index];
    }
};

// A format whose blanks are written as no-break spaces: "&nbsp;" in HTML,
// U+00A0 in UTF-8 BBCode. Tabs are made blanks before the generator sees
// them.
template <class Base>
struct HtmlBlanksMarkup : Base
{
    static constexpr const ByteClasses& kClasses = kHtmlBlankClass;
    static char* Escape(char* q, unsigned char c)
    {
        if (c != ' ')
            return PutEscaped(q, c);
        std::memcpy(q, "&nbsp;", 6);
        return q + 6;
    }
};

struct Utf8BlanksBBCodeMarkup : BBCodeMarkup
{
    static constexpr bool kEscape = true;
    static constexpr const ByteClasses& kClasses = kBlankClass;
    static char* Escape(char* q, unsigned char)
    {
        std::memcpy(q, "\xC2\xA0", 2);
        return q + 2;
    }
};

// HTML for Markdown hosts: the characters that Markdown reads as numeric
// character references.
template <class Base, const ByteClasses& Classes>
struct MarkdownMarkup : Base
{
    static constexpr bool kMarkdown = true;
    static constexpr const ByteClasses& kClasses = Classes;
    static char* Escape(char* q, unsigned char c)
    {
        if (IsMarkdownChar(c))
            return PutReference(q, c);
        return Base::Escape(q, c);
    }
};

// A terminal's colours with the text's controls written as stand-ins.
template <class Base>
struct StandInsMarkup : Base
{
    static constexpr bool kEscape = true;
    static constexpr bool kStandIns = true;
    static constexpr const ByteClasses& kClasses = kControlClass;
    static char* Escape(char* q, unsigned char c) { return PutStandIn(q, c); }
};

} // namespace tags_detail
