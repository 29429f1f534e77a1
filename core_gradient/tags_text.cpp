#include "core_gradient/tags_text.h"

#include "core_base/code_page.h"
#include "core_gradient/channel.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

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

// A font tag is kTagHead (up to the '#'), six digits and kTagMid, the
// character, then kTagClose: 29 bytes of markup around the character.
constexpr char kTagHead[] = "<font color=\"#\0";   // 14 bytes used, padded to 16
constexpr std::size_t kTagHeadSize = 14;
constexpr char kTagMid[] = "\">";
constexpr char kTagClose[] = "</font>";            // 7 bytes used, padded to 8
constexpr std::size_t kTagCloseSize = 7;
constexpr std::size_t kTagMarkup = 29;
constexpr char kLineBreak[] = "<br>\r\n";
constexpr std::size_t kLineBreakSize = 6;

// Per byte: whether it is a lead byte, a trail byte, and how many bytes its
// escaping adds. Made from the code page's own lead and trail tests.
constexpr std::uint8_t kLead = 1;
constexpr std::uint8_t kTrail = 2;
constexpr int kExtraShift = 2;

struct ByteClasses
{
    std::uint8_t of[256];
};

constexpr ByteClasses MakeByteClasses()
{
    ByteClasses t{};
    for (int i = 0; i < 256; ++i) {
        const auto b = std::uint8_t(i);
        int extra = b == '&' ? 4 : b == '"' ? 5 : (b == '<' || b == '>') ? 3 : 0;
        t.of[i] = std::uint8_t((IsDBCSLeadByte(b) ? kLead : 0) | (IsDBCSTrailByte(b) ? kTrail : 0)
                               | (extra << kExtraShift));
    }
    return t;
}

constexpr ByteClasses kClass = MakeByteClasses();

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

// Tags are collected in a small buffer that stays in the cache and go to the
// output string in large pieces: the string is reserved once at its exact
// size, so it never moves and is never filled twice. Pieces are written with
// whole 8- and 16-byte stores whose padding the next piece overwrites, hence
// the slack at the end of the buffer.
constexpr std::size_t kBufferSize = 16 * 1024;
constexpr std::size_t kSlack = 64;   // more than one tag (at most 29 + 6 + padding) or a line break

// A large output is touched page by page as it fills; asking for huge pages
// saves most of the page faults, which cost more than the writing itself.
void PreferLargePages(char* data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    if (size < 4 * kHuge)
        return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHuge - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

// The per-line interpolation of one channel: v(j) = (j × h + o) + tl.
struct LineChannel
{
    double h, o, tl;
};

// The eight bytes "rrggbb\">" that follow the '#' of column j's tag.
inline void PutColour(const LineChannel (&c)[3], double dj, char* out)
{
    const int r = ClampChannel((dj * c[0].h + c[0].o) + c[0].tl);
    const int g = ClampChannel((dj * c[1].h + c[1].o) + c[1].tl);
    const int b = ClampChannel((dj * c[2].h + c[2].o) + c[2].tl);
    std::memcpy(out + 0, kHex.digits[r], 2);
    std::memcpy(out + 2, kHex.digits[g], 2);
    std::memcpy(out + 4, kHex.digits[b], 2);
    std::memcpy(out + 6, kTagMid, 2);
}

}

std::string ColorToHtml(COLORREF color)
{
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
    tag.append(kTagHead, kTagHeadSize - 1);
    tag += ColorToHtml(color);
    tag += kTagMid;
    tag += EscapeHtmlChars(character);
    tag += kTagClose;
    return tag;
}

std::size_t TagsTextSize(const std::vector<std::string>& lines)
{
    // Every byte is a character of its own, except that a lead byte is
    // either joined to the next byte or dropped: the tags are the bytes less
    // the lead bytes, and the character bytes the bytes less the dropped ones.
    std::size_t bytes = 0, leads = 0, dropped = 0, extra = 0;
    for (const std::string& line : lines) {
        const auto* p = reinterpret_cast<const unsigned char*>(line.data());
        const std::size_t len = line.size();
        bytes += len;
        unsigned pending = 0;
        for (std::size_t j = 0; j < len; ++j) {
            const unsigned cls = kClass.of[p[j]];
            extra += cls >> kExtraShift;
            dropped += pending & ~(cls >> 1) & 1u;
            const unsigned lead = ~pending & cls & kLead;
            leads += lead;
            pending = lead;
        }
        dropped += pending;
    }
    if (bytes == 0)
        return 0;
    return kTagMarkup * (bytes - leads) + (bytes - dropped) + extra + lines.size() * kLineBreakSize;
}

std::string BuildTagsText(const std::vector<std::string>& lines, const std::array<COLORREF, 4>& corners)
{
    std::size_t width = 0;
    for (const std::string& line : lines)
        width = line.size() > width ? line.size() : width;
    if (width == 0)
        return {};

    // Channel bytes as doubles, red, green, blue, of the corners TL, TR, BL, BR.
    double tl[3], tr[3], bl[3], br[3];
    for (int c = 0; c < 3; ++c) {
        tl[c] = double((corners[0] >> (8 * c)) & 0xFF);
        tr[c] = double((corners[1] >> (8 * c)) & 0xFF);
        bl[c] = double((corners[2] >> (8 * c)) & 0xFF);
        br[c] = double((corners[3] >> (8 * c)) & 0xFF);
    }

    const std::size_t n = lines.size();
    double left[3] = {0, 0, 0};
    double right[3] = {0, 0, 0};
    if (n != 1) {
        const double rows = double(n - 1);
        for (int c = 0; c < 3; ++c) {
            left[c] = (bl[c] - tl[c]) / rows;
            right[c] = (br[c] - tr[c]) / rows;
        }
    }
    const double cols = double(width - 1);

    const std::size_t expected = TagsTextSize(lines);
    std::string out;
    out.reserve(expected);
    PreferLargePages(out.data(), out.capacity());

    char buf[kBufferSize];
    char* q = buf;
    char* const full = buf + kBufferSize - kSlack;
    for (std::size_t i = 0; i < n; ++i) {
        const double di = double(i);
        LineChannel lc[3];
        for (int c = 0; c < 3; ++c) {
            lc[c].h = width == 1 ? 0.0 : ((di * right[c] + tr[c]) - (di * left[c] + tl[c])) / cols;
            lc[c].o = di * left[c];
            lc[c].tl = tl[c];
        }

        const std::string& line = lines[i];
        const auto* p = reinterpret_cast<const unsigned char*>(line.data());
        const std::size_t len = line.size();
        int pendingLead = -1;
        for (std::size_t j = 0; j < len; ++j) {
            const unsigned char b = p[j];
            const unsigned cls = kClass.of[b];
            if (pendingLead < 0 && (cls & kLead)) {
                // The lead byte's own colour is never used, so it is not
                // worked out.
                pendingLead = b;
                continue;
            }
            if (q > full) [[unlikely]] {
                out.append(buf, std::size_t(q - buf));
                q = buf;
            }
            std::memcpy(q, kTagHead, 16);
            PutColour(lc, double(j), q + kTagHeadSize);
            q += kTagHeadSize + 8;
            if (pendingLead >= 0 && (cls & kTrail)) {
                q[0] = char(pendingLead);
                q[1] = char(b);
                q += 2;
            } else if (cls >> kExtraShift) [[unlikely]] {
                // A pending lead byte before a byte that is not a trail
                // byte is dropped.
                q = PutEscaped(q, b);
            } else {
                *q++ = char(b);
            }
            std::memcpy(q, kTagClose, 8);
            q += kTagCloseSize;
            pendingLead = -1;
        }
        // A lead byte still pending here is dropped with the line's end.
        if (q > full) {
            out.append(buf, std::size_t(q - buf));
            q = buf;
        }
        std::memcpy(q, kLineBreak, kLineBreakSize);
        q += kLineBreakSize;
    }
    out.append(buf, std::size_t(q - buf));
    assert(out.size() == expected);
    return out;
}
