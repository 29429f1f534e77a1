#pragma once

// The generator for UTF-8 lines that keeps every character: the same
// gradient and markup as GenerateTags, with grapheme clusters in place of
// CP932 characters. A cluster (a base and its combining marks, variation
// selectors, an emoji sequence joined by ZWJ, a flag's two regional
// indicators) is one coloured piece and spans the columns of its first
// character: a character that CP932 holds keeps its CP932 bytes' columns,
// so that text the code page can hold comes out exactly as through
// GenerateTags; any other takes its display width, 2 for East Asian Wide
// and Fullwidth and 1 for the rest, and a flag or a pictograph made an
// emoji by U+FE0F takes 2. Marks, joiners and selectors after the first
// character add no column. A character that CP932 holds always starts a
// cluster of its own, as it does in GenerateTags (the half-width voiced
// sound marks among them). A byte that is not valid UTF-8 is a cluster of
// one column written as U+FFFD. Internal to the gradient library.

#include "core_base/cp932_held_chars.h"
#include "core_gradient/tags_generator.h"
#include "core_unicode/grapheme_breaker.h"
#include "core_unicode/unicode_properties.h"
#include "core_unicode/utf8_text.h"

namespace tags_detail {

// Per code point of the Basic Multilingual Plane: its Unicode properties
// and, in the top two bits, its CP932 bytes (0 when CP932 lacks it).
inline constexpr int kHeldShift = 6;

class UnicodeClasses
{
public:
    static const UnicodeClasses& Get();

    std::uint8_t Of(char32_t c) const { return c < 0x10000 ? m_bmp[c] : UnicodeProperties(c); }

private:
    UnicodeClasses() = default;
    std::uint8_t m_bmp[0x10000];
};

inline constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Calls visit(start, end, columns, replaced) for each cluster of the line,
// in order; replaced is true for a byte that is not valid UTF-8. Returns the
// line's columns.
template <class Visit>
std::size_t ForEachCluster(const unsigned char* p, std::size_t len, const UnicodeClasses& classes, Visit&& visit)
{
    std::size_t columns = 0;
    std::size_t start = 0, pos = 0;
    unsigned width = 0; // 0 while no cluster is open
    bool replaced = false, widens = false;
    GraphemeBreaker breaker;
    auto close = [&](std::size_t end) {
        if (width != 0) {
            visit(start, end, width, replaced);
            columns += width;
        }
    };
    while (pos < len) {
        const unsigned char b = p[pos];
        if (b < 0x80) {
            // CP932 holds every ASCII character, so it starts a cluster; the
            // breaker needs to see it only when a character that may join it
            // follows.
            close(pos);
            start = pos++;
            width = 1;
            replaced = false;
            widens = false;
            if (pos < len && p[pos] >= 0x80)
                breaker.Next(classes.Of(b));
            continue;
        }
        const Utf8Decoded d = DecodeUtf8(p + pos, len - pos);
        if (!d.valid) [[unlikely]] {
            close(pos);
            start = pos++;
            width = 1;
            replaced = true;
            widens = false;
            breaker.Reset(); // whatever follows starts anew
            breaker.Next(std::uint8_t(GraphemeBreak::Control));
            continue;
        }
        const std::uint8_t cls = classes.Of(d.codePoint);
        const unsigned held = cls >> kHeldShift;
        if (breaker.Next(cls) || held != 0 || width == 0) {
            close(pos);
            start = pos;
            width = held != 0 ? held : (cls & kWide) ? 2 : 1;
            replaced = false;
            // A narrow pictograph or regional indicator that CP932 lacks
            // becomes wide with U+FE0F, or as a flag's first half.
            widens = width == 1 && held == 0
                && ((cls & kExtendedPictographic) || GraphemeBreakOf(cls) == GraphemeBreak::RegionalIndicator);
        } else if (widens && (d.codePoint == 0xFE0F || GraphemeBreakOf(cls) == GraphemeBreak::RegionalIndicator)) {
            width = 2;
            widens = false;
        }
        pos += d.size;
    }
    close(len);
    return columns;
}

// Generates the tags text of UTF-8 lines as GenerateTags does that of CP932
// lines, in UTF-8.
template <class Markup, bool Merge, class Lines, class Flush>
void GenerateUnicodeTags(const Lines& lines, const std::array<COLORREF, 4>& corners, Flush&& flush)
{
    const UnicodeClasses& classes = UnicodeClasses::Get();
    auto bytesOf = [](const auto& line) { return reinterpret_cast<const unsigned char*>(line.data()); };
    const std::size_t n = lines.size();
    std::size_t width = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t columns = ForEachCluster(
            bytesOf(lines[i]), lines[i].size(), classes, [](std::size_t, std::size_t, unsigned, bool) {});
        width = columns > width ? columns : width;
    }
    if (width == 0)
        return;
    const Gradient gradient(corners, n, width);

    constexpr std::uint32_t kNone = ~std::uint32_t(0);
    char buf[kBufferSize];
    char* q = buf;
    char* const full = buf + kBufferSize - kSlack;
    for (std::size_t i = 0; i < n; ++i) {
        LineChannel lc[3];
        gradient.Line(i, lc);
        const unsigned char* p = bytesOf(lines[i]);
        std::size_t column = 0;
        [[maybe_unused]] std::uint32_t open = kNone; // the colour of the open piece
        ForEachCluster(
            p, lines[i].size(), classes, [&](std::size_t start, std::size_t end, unsigned columns, bool replaced) {
                // A cluster takes the colour of its last column, as a double-byte
                // character takes its trail byte's.
                column += columns;
                const double dj = double(column - 1);
                const int red = ChannelAt(lc[0], dj);
                const int green = ChannelAt(lc[1], dj);
                const int blue = ChannelAt(lc[2], dj);
                const std::size_t size = end - start;
                if (q + size > full) [[unlikely]] {
                    flush(buf, std::size_t(q - buf));
                    q = buf;
                }
                if constexpr (Merge) {
                    const std::uint32_t colour
                        = std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
                    if (colour != open) {
                        if (open != kNone)
                            q = Markup::Close(q);
                        q = Markup::Open(q, red, green, blue);
                        open = colour;
                    }
                } else {
                    q = Markup::Open(q, red, green, blue);
                }
                if (replaced) [[unlikely]] {
                    std::memcpy(q, kReplacement, 3);
                    q += 3;
                } else {
                    // Only a cluster's first character can be ASCII.
                    const unsigned char first = p[start];
                    if (Markup::kEscape && (kClass.of[first] >> kExtraShift)) [[unlikely]]
                        q = PutEscaped(q, first);
                    else
                        *q++ = char(first);
                    if (size > 1) {
                        if (size > kBufferSize / 2) [[unlikely]] {
                            // A cluster longer than the buffer goes out directly.
                            flush(buf, std::size_t(q - buf));
                            flush(reinterpret_cast<const char*>(p + start + 1), size - 1);
                            q = buf;
                        } else {
                            std::memcpy(q, p + start + 1, size - 1);
                            q += size - 1;
                        }
                    }
                }
                if constexpr (!Merge)
                    q = Markup::Close(q);
            });
        if (q > full) {
            flush(buf, std::size_t(q - buf));
            q = buf;
        }
        if constexpr (Merge) {
            if (open != kNone)
                q = Markup::Close(q);
        }
        q = Markup::Break(q);
    }
    flush(buf, std::size_t(q - buf));
}

} // namespace tags_detail
