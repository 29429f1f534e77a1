#pragma once

// The one generator behind every form of the tags text: the bilinear
// gradient, the grouping of bytes into characters, and the markup of each
// format. It writes into a small buffer that stays in the cache and hands
// the buffer to a flush callback in large pieces that always end between
// two characters. Internal to the gradient library.

#include "core_base/code_page.h"
#include "core_base/cp932_utf8_chars.h"
#include "core_base/win_types.h"
#include "core_gradient/channel.h"
#include "core_gradient/oklab.h"
#include "core_gradient/xterm_palette.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tags_detail {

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

// The per-line interpolation of one channel: v(j) = (j × h + o) + tl.
struct LineChannel
{
    double h, o, tl;
};

inline double ValueAt(const LineChannel& c, double dj) { return (dj * c.h + c.o) + c.tl; }
inline int ChannelAt(const LineChannel& c, double dj) { return ClampChannel(ValueAt(c, dj)); }

// The four corners' three values each, in the corner order.
using CornerValues = double[4][3];

// The corners' values and the edges' steps of a text of n lines whose
// longest line is width columns (not 0). Every operation is a double, in the
// order written, so that the colours come out bit for bit the same.
class Gradient
{
public:
    Gradient(const std::array<COLORREF, 4>& corners, std::size_t n, std::size_t width)
        : Gradient(ChannelsOf(corners).v, n, width)
    { }

    Gradient(const CornerValues& corner, std::size_t n, std::size_t width)
        : m_oneColumn(width == 1), m_cols(double(width - 1))
    {
        for (int c = 0; c < 3; ++c) {
            m_tl[c] = corner[0][c];
            m_tr[c] = corner[1][c];
            m_left[c] = 0;
            m_right[c] = 0;
        }
        if (n != 1) {
            const double rows = double(n - 1);
            for (int c = 0; c < 3; ++c) {
                m_left[c] = (corner[2][c] - m_tl[c]) / rows;
                m_right[c] = (corner[3][c] - m_tr[c]) / rows;
            }
        }
    }

    void Line(std::size_t i, LineChannel (&lc)[3]) const
    {
        const double di = double(i);
        for (int c = 0; c < 3; ++c) {
            lc[c].h = m_oneColumn ? 0.0 : ((di * m_right[c] + m_tr[c]) - (di * m_left[c] + m_tl[c])) / m_cols;
            lc[c].o = di * m_left[c];
            lc[c].tl = m_tl[c];
        }
    }

private:
    struct Channels
    {
        CornerValues v;
    };
    // The red, green and blue bytes of each corner.
    static Channels ChannelsOf(const std::array<COLORREF, 4>& corners)
    {
        Channels out{};
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c)
                out.v[k][c] = double((corners[k] >> (8 * c)) & 0xFF);
        return out;
    }

    bool m_oneColumn;
    double m_cols;
    double m_tl[3], m_tr[3], m_left[3], m_right[3];
};

// The program's blend: the channels' bytes interpolated, each clamped and
// truncated.
struct RgbBlend
{
    static Gradient Make(const std::array<COLORREF, 4>& corners, std::size_t n, std::size_t width)
    {
        return Gradient(corners, n, width);
    }
    static void At(const LineChannel (&lc)[3], double dj, int& red, int& green, int& blue)
    {
        red = ChannelAt(lc[0], dj);
        green = ChannelAt(lc[1], dj);
        blue = ChannelAt(lc[2], dj);
    }
};

// The corners' OKLab values interpolated the same way, then rounded back to
// sRGB.
struct OklabBlend
{
    static Gradient Make(const std::array<COLORREF, 4>& corners, std::size_t n, std::size_t width)
    {
        CornerValues lab;
        for (int k = 0; k < 4; ++k) {
            const OklabColour c = OklabFromSrgb(std::uint8_t(corners[k] & 0xFF), std::uint8_t(corners[k] >> 8 & 0xFF),
                std::uint8_t(corners[k] >> 16 & 0xFF));
            lab[k][0] = c.l;
            lab[k][1] = c.a;
            lab[k][2] = c.b;
        }
        return Gradient(lab, n, width);
    }
    static void At(const LineChannel (&lc)[3], double dj, int& red, int& green, int& blue)
    {
        const SrgbBytes c = SrgbFromOklab(ValueAt(lc[0], dj), ValueAt(lc[1], dj), ValueAt(lc[2], dj));
        red = c.red;
        green = c.green;
        blue = c.blue;
    }
};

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

// Markdown reads a "-" or "+" that begins a line as a list's item, and the
// digits that begin a line followed by a "." as a numbered one: Marks tells,
// character by character from the line's start, which of them is such a
// marker.
class LineStartMarkers
{
public:
    // single: the character is one byte of ASCII (and no cluster of more).
    bool Marks(unsigned char c, bool single)
    {
        if (m_state == kPast)
            return false;
        if (single && c >= '0' && c <= '9') {
            m_state = kDigits;
            return false;
        }
        const bool marks = single && (m_state == kStart ? (c == '-' || c == '+') : c == '.');
        m_state = kPast;
        return marks;
    }

private:
    enum State { kStart, kDigits, kPast };
    State m_state = kStart;
};

// Pieces are written with whole 8-, 16- and 24-byte stores whose padding the
// next piece overwrites, hence the slack at the end of the buffer: more than
// a closing, an opening and an escaped character together, or a line's end.
inline constexpr std::size_t kBufferSize = 16 * 1024;
inline constexpr std::size_t kSlack = 96;

// The formats that write the colour as "#rrggbb" between a head and a mid
// piece: the head is stored whole (its padding included), the mid and the
// close as eight bytes, the line break as its own bytes.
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

struct FontMarkup : HexMarkup<FontMarkup>
{
    static constexpr bool kEscape = true;
    static constexpr bool kBracketsAlone = false;
    static constexpr char kHead[16] = "<font color=\"#";
    static constexpr std::size_t kHeadSize = 14;
    static constexpr char kMid[2] = {'"', '>'};
    static constexpr std::size_t kMidSize = 2;
    static constexpr char kClose[8] = {'<', '/', 'f', 'o', 'n', 't', '>', 0};
    static constexpr std::size_t kCloseSize = 7;
    static constexpr char kBreak[6] = {'<', 'b', 'r', '>', '\r', '\n'};
    static constexpr std::size_t kBreakSize = 6;
};

struct SpanMarkup : HexMarkup<SpanMarkup>
{
    static constexpr bool kEscape = true;
    static constexpr bool kBracketsAlone = false;
    static constexpr char kHead[24] = "<span style=\"color:#";
    static constexpr std::size_t kHeadSize = 20;
    static constexpr char kMid[2] = {'"', '>'};
    static constexpr std::size_t kMidSize = 2;
    static constexpr char kClose[8] = {'<', '/', 's', 'p', 'a', 'n', '>', 0};
    static constexpr std::size_t kCloseSize = 7;
    static constexpr char kBreak[6] = {'<', 'b', 'r', '>', '\r', '\n'};
    static constexpr std::size_t kBreakSize = 6;
};

// BBCode escapes nothing, so a "[" or "]" of the text always stands alone in
// its piece: merged with its neighbours, a "[b]" or "[/color]" of the text
// would read as markup.
struct BBCodeMarkup : HexMarkup<BBCodeMarkup>
{
    static constexpr bool kEscape = false;
    static constexpr bool kBracketsAlone = true;
    static constexpr char kHead[8] = {'[', 'c', 'o', 'l', 'o', 'r', '=', '#'};
    static constexpr std::size_t kHeadSize = 8;
    static constexpr char kMid[2] = {']', 0};
    static constexpr std::size_t kMidSize = 1;
    static constexpr char kClose[8] = {'[', '/', 'c', 'o', 'l', 'o', 'r', ']'};
    static constexpr std::size_t kCloseSize = 8;
    static constexpr char kBreak[2] = {'\r', '\n'};
    static constexpr std::size_t kBreakSize = 2;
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

    static char* Open(char* q, int r, int g, int b)
    {
        std::memcpy(q, "\x1b[38;2;", 8);
        q += 7;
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
        std::memcpy(q, "\x1b[0m\n", 6);
        return q + 5;
    }
};

// For terminals without 24-bit colour: the nearest colour of the xterm
// palette, ESC[38;5;Nm; merging compares the palette's colours.
struct Ansi256Markup : AnsiMarkup
{
    static std::uint32_t Key(int r, int g, int b) { return std::uint32_t(NearestXterm256(r, g, b)); }
    static char* Open(char* q, int r, int g, int b)
    {
        const int index = NearestXterm256(r, g, b);
        std::memcpy(q, "\x1b[38;5;", 8);
        q += 7;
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

inline char* PutUtf8(char* q, const Utf8Char& c)
{
    std::memcpy(q, c.bytes, 4);
    return q + c.size;
}

// The colour key of no open piece, and of an open piece that holds a
// character standing alone (so that the next one opens a piece of its own).
inline constexpr std::uint32_t kNoPiece = ~std::uint32_t(0);
inline constexpr std::uint32_t kAlonePiece = kNoPiece - 1;

// Opens the piece of a character of the colour. Merged, the open piece goes
// on while the colour stays the same, unless a character stands alone.
template <class Markup, bool Merge>
__attribute__((always_inline)) inline char* OpenPiece(
    char* q, [[maybe_unused]] std::uint32_t& open, int red, int green, int blue, [[maybe_unused]] bool alone)
{
    if constexpr (Merge) {
        const std::uint32_t colour = alone ? kAlonePiece : Markup::Key(red, green, blue);
        if (colour == open && colour != kAlonePiece)
            return q;
        if (open != kNoPiece)
            q = Markup::Close(q);
        open = colour;
    }
    return Markup::Open(q, red, green, blue);
}

// Ends a line: what the buffer holds handed on when it is nearly full, the
// open piece closed, the line break written.
template <class Markup, bool Merge, class Flush>
__attribute__((always_inline)) inline char* EndLine(
    char* buf, char* q, const char* full, [[maybe_unused]] std::uint32_t open, Flush& flush)
{
    if (q > full) {
        flush(buf, std::size_t(q - buf));
        q = buf;
    }
    if constexpr (Merge) {
        if (open != kNoPiece)
            q = Markup::Close(q);
    }
    return Markup::Break(q);
}

// Generates the tags text of the lines (anything with size() and operator[]
// giving a byte string with data() and size()) and hands it to flush(data,
// size) in pieces. With Utf8, every character that is not ASCII is written
// in UTF-8 from chars; the markup is ASCII either way. Nothing is written
// when no line holds a byte.
template <class Markup, bool Merge, bool Utf8 = false, class Blend = RgbBlend, class Lines, class Flush>
void GenerateTags(const Lines& lines, const std::array<COLORREF, 4>& corners, Flush&& flush,
    [[maybe_unused]] const Cp932Utf8Chars* chars = nullptr)
{
    const std::size_t n = lines.size();
    std::size_t width = 0;
    for (std::size_t i = 0; i < n; ++i)
        width = lines[i].size() > width ? lines[i].size() : width;
    if (width == 0)
        return;
    const Gradient gradient = Blend::Make(corners, n, width);

    char buf[kBufferSize];
    char* q = buf;
    char* const full = buf + kBufferSize - kSlack;
    for (std::size_t i = 0; i < n; ++i) {
        LineChannel lc[3];
        gradient.Line(i, lc);

        const auto& line = lines[i];
        const auto* p = reinterpret_cast<const unsigned char*>(line.data());
        const std::size_t len = line.size();
        int pendingLead = -1;
        [[maybe_unused]] std::uint32_t open = kNoPiece; // the colour of the open piece
        [[maybe_unused]] LineStartMarkers markers;
        for (std::size_t j = 0; j < len; ++j) {
            const unsigned char b = p[j];
            const unsigned cls = Markup::kClasses.of[b];
            if (pendingLead < 0 && (cls & kLead)) {
                // The lead byte's own colour is never used, so it is not
                // worked out.
                pendingLead = b;
                continue;
            }
            if (q > full) [[unlikely]] {
                flush(buf, std::size_t(q - buf));
                q = buf;
            }
            int red, green, blue;
            Blend::At(lc, double(j), red, green, blue);
            bool alone = false;
            if constexpr (Merge && Markup::kBracketsAlone) {
                // A trail byte of the code page may be 0x5B or 0x5D: that is
                // no bracket.
                alone = (b == '[' || b == ']') && !(pendingLead >= 0 && (cls & kTrail));
            }
            q = OpenPiece<Markup, Merge>(q, open, red, green, blue, alone);
            const bool twoBytes = pendingLead >= 0 && (cls & kTrail);
            bool marker = false;
            if constexpr (Markup::kMarkdown)
                marker = markers.Marks(b, !twoBytes);
            if (twoBytes) {
                if constexpr (Utf8) {
                    q = PutUtf8(q, chars->Double(std::uint8_t(pendingLead), b));
                } else {
                    q[0] = char(pendingLead);
                    q[1] = char(b);
                    q += 2;
                }
            } else if (marker) [[unlikely]] {
                q = PutReference(q, b);
            } else if (Markup::kEscape && (cls >> kExtraShift)) [[unlikely]] {
                // A pending lead byte before a byte that is not a trail
                // byte is dropped.
                q = Markup::Escape(q, b);
            } else if constexpr (Utf8) {
                // ASCII bytes are themselves in the table: no branch on them.
                q = PutUtf8(q, chars->Single(b));
            } else {
                *q++ = char(b);
            }
            if constexpr (!Merge)
                q = Markup::Close(q);
            pendingLead = -1;
        }
        // A lead byte still pending here is dropped with the line's end.
        q = EndLine<Markup, Merge>(buf, q, full, open, flush);
    }
    flush(buf, std::size_t(q - buf));
}

} // namespace tags_detail
