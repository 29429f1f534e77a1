/*
 * Turns lines of code-page bytes into HTML in which each character has its own font tag, coloured
 * by blending four corner colours across the text. BuildTagsText first measures the output with
 * TagsTextSize, reserves it once, then writes the tags through a TagWriter. The two functions walk
 * the bytes by the same lead and trail rules and must change together, or the size no longer
 * matches. Columns are counted in bytes, not characters.
 */
#include "gradient/tags_text.h"

#include "framework/code_page.h"
#include "gradient/channel.h"

#include <cassert>
#include <cstring>

namespace {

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

constexpr HexPairs kHex = MakeHexPairs();

constexpr char kTagOpen[] = "<font color=\"#";   // 14 bytes, then 6 digits
constexpr char kTagMid[] = "\">";
constexpr char kTagClose[] = "</font>";
// 14 opening + 6 digits + 2 middle + 7 closing = 29. A change to one of these literals must also
// reach the sizes written out in PutTagHead and PutTagTail.
constexpr std::size_t kTagMarkup = 29;           // every tag's bytes but the character's
constexpr char kLineBreak[] = "<br>\r\n";
constexpr std::size_t kLineBreakSize = 6;

// Bytes that a character byte takes once escaped.
constexpr std::size_t EscapedSize(unsigned char c)
{
    switch (c) {
    case '&': return 5;
    case '"': return 6;
    case '<': return 4;
    case '>': return 4;
    default: return 1;
    }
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

inline char* PutTagHead(char* p, int r, int g, int b)
{
    std::memcpy(p, kTagOpen, 14);
    std::memcpy(p + 14, kHex.digits[r], 2);
    std::memcpy(p + 16, kHex.digits[g], 2);
    std::memcpy(p + 18, kHex.digits[b], 2);
    std::memcpy(p + 20, kTagMid, 2);
    return p + 22;
}

inline char* PutTagTail(char* p)
{
    std::memcpy(p, kTagClose, 7);
    return p + 7;
}

// Collects tags in a small buffer that stays in the cache and hands it to
// the output string in large pieces: the string is reserved once at its
// exact size, so it never moves and never zero-fills.
class TagWriter
{
public:
    explicit TagWriter(std::string& out) : m_out(out) {}
    ~TagWriter() { Flush(); }
    TagWriter(const TagWriter&) = delete;
    TagWriter& operator=(const TagWriter&) = delete;

    // Room for one tag of the longest kind (29 + 2 × 6) or a line break.
    char* Reserve()
    {
        // At least 64 bytes are free after this check, more than the 41 of the longest tag; the
        // functions that fill them check no bounds.
        if (m_pos > kSize - kLongest)
            Flush();
        return m_buf + m_pos;
    }
    void Commit(char* end) { m_pos = std::size_t(end - m_buf); }

    void Flush()
    {
        m_out.append(m_buf, m_pos);
        m_pos = 0;
    }

private:
    static constexpr std::size_t kSize = 16 * 1024;
    static constexpr std::size_t kLongest = 64;

    std::string& m_out;
    std::size_t m_pos = 0;
    char m_buf[kSize];
};

struct Channel
{
    double tl, tr, bl, br;
};

}

std::string ColorToHtml(COLORREF color)
{
    // All seven bytes start as '#' and the three pairs overwrite the last six, so 255, 128, 0
    // gives #ff8000.
    std::string s(7, '#');
    std::memcpy(&s[1], kHex.digits[GetRValue(color)], 2);
    std::memcpy(&s[3], kHex.digits[GetGValue(color)], 2);
    std::memcpy(&s[5], kHex.digits[GetBValue(color)], 2);
    return s;
}

std::string MakeFontTag(std::string_view character, COLORREF color)
{
    std::string tag;
    tag.reserve(kTagMarkup + character.size() * 6);
    // kTagOpen would not do here, since it ends in the '#' that ColorToHtml already supplies.
    tag += "<font color=\"";
    tag += ColorToHtml(color);
    tag += kTagMid;
    tag += EscapeHtmlChars(character);
    tag += kTagClose;
    return tag;
}

std::size_t TagsTextSize(const std::vector<std::string>& lines)
{
    std::size_t total = 0;
    bool anyByte = false;
    for (const std::string& line : lines) {
        const auto* p = reinterpret_cast<const unsigned char*>(line.data());
        const std::size_t len = line.size();
        anyByte = anyByte || len != 0;
        bool pending = false;
        for (std::size_t j = 0; j < len; ++j) {
            unsigned char c = p[j];
            // A pair costs 2 bytes because it is copied unescaped. A lead byte followed by a
            // non-trail byte falls to the last branch, which counts just the second byte, and one
            // at the line's end counts nothing.
            if (pending && IsDBCSTrailByte(c)) {
                total += kTagMarkup + 2;
                pending = false;
            } else if (!pending && IsDBCSLeadByte(c)) {
                pending = true;
            } else {
                total += kTagMarkup + EscapedSize(c);
                pending = false;
            }
        }
    }
    // With no bytes at all there are no line breaks either, but one filled line makes every line
    // count: "a" and an empty line give 30 + 12 = 42.
    if (!anyByte)
        return 0;
    return total + lines.size() * kLineBreakSize;
}

std::string BuildTagsText(const std::vector<std::string>& lines, const std::array<COLORREF, 4>& corners)
{
    std::size_t width = 0;
    for (const std::string& line : lines)
        width = line.size() > width ? line.size() : width;
    if (width == 0)
        return {};

    const COLORREF tl = corners[0], tr = corners[1], bl = corners[2], br = corners[3];
    const Channel ch[3] = {
        {double(GetRValue(tl)), double(GetRValue(tr)), double(GetRValue(bl)), double(GetRValue(br))},
        {double(GetGValue(tl)), double(GetGValue(tr)), double(GetGValue(bl)), double(GetGValue(br))},
        {double(GetBValue(tl)), double(GetBValue(tr)), double(GetBValue(bl)), double(GetBValue(br))},
    };

    const std::size_t n = lines.size();
    double left[3] = {0, 0, 0};
    double right[3] = {0, 0, 0};
    // A single line would divide by zero; its steps stay 0, so it uses only the top two corners.
    if (n != 1) {
        const double rows = double(n - 1);
        for (int c = 0; c < 3; ++c) {
            left[c] = (ch[c].bl - ch[c].tl) / rows;
            right[c] = (ch[c].br - ch[c].tr) / rows;
        }
    }
    // The longest line alone reaches the right-hand colours; shorter ones stop part way.
    const double cols = double(width - 1);

    const std::size_t expected = TagsTextSize(lines);
    std::string out;
    out.reserve(expected);
    {
        // The inner block ends the writer's life before out is checked and returned: its
        // destructor flushes the last buffered piece, which would otherwise be missing.
        TagWriter writer(out);
        for (std::size_t i = 0; i < n; ++i) {
            const double di = double(i);
            double h[3] = {0, 0, 0};
            double o[3];
            for (int c = 0; c < 3; ++c) {
                // A width of 1 makes cols 0; h then stays 0 and the left colours are used.
                if (width != 1)
                    h[c] = ((di * right[c] + ch[c].tr) - (di * left[c] + ch[c].tl)) / cols;
                o[c] = di * left[c];
            }

            const std::string& line = lines[i];
            const auto* p = reinterpret_cast<const unsigned char*>(line.data());
            const std::size_t len = line.size();
            int pendingLead = -1;
            for (std::size_t j = 0; j < len; ++j) {
                const unsigned char b = p[j];
                if (pendingLead < 0 && IsDBCSLeadByte(b)) {
                    // The lead byte's own colour is never used.
                    pendingLead = b;
                    continue;
                }
                // For a pair, j is the trail byte's column, so a two-byte character after one
                // single byte takes its colour from column 2.
                const double dj = double(j);
                const int red = ClampChannel((dj * h[0] + o[0]) + ch[0].tl);
                const int green = ClampChannel((dj * h[1] + o[1]) + ch[1].tl);
                const int blue = ClampChannel((dj * h[2] + o[2]) + ch[2].tl);
                char* q = PutTagHead(writer.Reserve(), red, green, blue);
                if (pendingLead >= 0 && IsDBCSTrailByte(b)) {
                    q[0] = char(pendingLead);
                    q[1] = char(b);
                    q += 2;
                } else {
                    // A pending lead byte followed by a non-trail byte is dropped.
                    q = PutEscaped(q, b);
                }
                writer.Commit(PutTagTail(q));
                pendingLead = -1;
            }
            // A lead byte still pending here is dropped with the line's end.
            char* q = writer.Reserve();
            std::memcpy(q, kLineBreak, kLineBreakSize);
            writer.Commit(q + kLineBreakSize);
        }
    }
    assert(out.size() == expected);
    return out;
}
