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

#include "core_gradient/tags_generator.h"
#include "core_gradient/unicode_classes.h"
#include "core_text/grapheme_breaker.h"
#include "core_text/unicode_properties.h"
#include "core_text/utf8_text.h"

namespace tags_detail {

inline constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Calls visit(start, end, columns, replaced) for each cluster of the line,
// in order; replaced is true for a byte that is not valid UTF-8, and such a
// byte clears valid. Returns the line's columns. With Count the clusters are
// only counted and visit is never called.
//
// A character that CP932 holds (ASCII among them) always starts a cluster,
// so the breaker is needed only where one that CP932 lacks follows: then it
// starts afresh from the character before, which began its own cluster.
template <bool Count = false, class Visit>
[[gnu::always_inline]] inline std::size_t ForEachCluster(
    const unsigned char* p, std::size_t len, const UnicodeClasses& classes, bool& valid, Visit&& visit)
{
    std::size_t columns = 0;
    std::size_t start = 0, pos = 0;
    unsigned width = 0; // 0 while no cluster is open
    bool replaced = false, widens = false;
    // The class of the character before when it started a cluster of its
    // own that the breaker has not seen; kSeen when the breaker is current.
    constexpr unsigned kSeen = 0x100;
    unsigned pending = kSeen;
    GraphemeBreaker breaker;
    auto close = [&](std::size_t end) __attribute__((always_inline))
    {
        if (width != 0) {
            if constexpr (!Count)
                visit(start, end, width, replaced);
            columns += width;
        }
    };
    auto begin = [&](std::size_t at, unsigned columns) __attribute__((always_inline))
    {
        close(at);
        start = at;
        width = columns;
        replaced = false;
        widens = false;
    };
    while (pos < len) {
        const unsigned char b = p[pos];
        if (b < 0x80) {
            if constexpr (Count) {
                if (pos + 8 <= len) {
                    std::uint64_t word;
                    std::memcpy(&word, p + pos, 8);
                    if ((word & 0x8080808080808080u) == 0) {
                        // Eight clusters, the last of them left open.
                        begin(pos + 7, 1);
                        columns += 7;
                        pos += 8;
                        pending = classes.Of(p[pos - 1]);
                        continue;
                    }
                }
            }
            begin(pos++, 1);
            pending = classes.Of(b);
            continue;
        }
        const Utf8Decoded d = DecodeUtf8(p + pos, len - pos);
        if (!d.valid) [[unlikely]] {
            // Stands alone, and whatever follows starts anew.
            begin(pos++, 1);
            replaced = true;
            valid = false;
            pending = std::uint8_t(GraphemeBreak::Control);
            continue;
        }
        const std::uint8_t cls = classes.Of(d.codePoint);
        if (const unsigned held = cls >> kHeldShift) {
            begin(pos, held);
            pending = cls;
        } else {
            if (pending != kSeen) {
                breaker.Reset();
                breaker.Next(std::uint8_t(pending));
                pending = kSeen;
            }
            if (breaker.Next(cls) || width == 0) {
                begin(pos, (cls & kWide) ? 2 : 1);
                // A narrow pictograph or regional indicator becomes wide with
                // U+FE0F, or as a flag's first half.
                widens = !(cls & kWide)
                    && ((cls & kExtendedPictographic) || GraphemeBreakOf(cls) == GraphemeBreak::RegionalIndicator);
            } else if (widens && (d.codePoint == 0xFE0F || GraphemeBreakOf(cls) == GraphemeBreak::RegionalIndicator)) {
                width = 2;
                widens = false;
            }
        }
        pos += d.size;
    }
    close(len);
    return columns;
}

inline const unsigned char* BytesOf(std::string_view line)
{
    return reinterpret_cast<const unsigned char*>(line.data());
}

// The line with each tab made blanks up to the next multiple of kStop
// columns, counting each cluster's columns.
template <std::size_t kStop>
std::string ExpandUnicodeTabs(std::string_view line)
{
    const UnicodeClasses& classes = UnicodeClasses::Get();
    std::string out;
    out.reserve(line.size() + kStop);
    std::size_t column = 0;
    bool valid = true;
    ForEachCluster(
        BytesOf(line), line.size(), classes, valid, [&](std::size_t start, std::size_t end, unsigned columns, bool) {
            if (line[start] == '\t') {
                const std::size_t blanks = kStop - column % kStop;
                out.append(blanks, ' ');
                column += blanks;
            } else {
                out.append(line.substr(start, end - start));
                column += columns;
            }
        });
    return out;
}

// The columns of the longest of the lines, and whether all of them are
// valid UTF-8.
template <class Lines>
std::pair<std::size_t, bool> MeasureClusterLines(const Lines& lines)
{
    const UnicodeClasses& classes = UnicodeClasses::Get();
    std::size_t width = 0;
    bool valid = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t columns = ForEachCluster<true>(
            BytesOf(lines[i]), lines[i].size(), classes, valid, [](std::size_t, std::size_t, unsigned, bool) {});
        width = columns > width ? columns : width;
    }
    return {width, valid};
}

// Generates the tags text of UTF-8 lines, whose longest line has width
// columns, as GenerateTags does that of CP932 lines, in UTF-8.
template <class Markup, bool Merge, class Blend = RgbBlend, class Lines, class Flush>
void GenerateUnicodeTags(const Lines& lines, std::size_t width, const std::array<COLORREF, 4>& corners, Flush&& flush)
{
    if (width == 0)
        return;
    const UnicodeClasses& classes = UnicodeClasses::Get();
    const std::size_t n = lines.size();
    const Gradient gradient = Blend::Make(corners, n, width);

    PieceBuffer out(flush);
    char* q = out.Start();
    for (std::size_t i = 0; i < n; ++i) {
        LineChannel lc[3];
        gradient.Line(i, lc);
        const unsigned char* p = BytesOf(lines[i]);
        const std::size_t len = lines[i].size();
        std::size_t column = 0;
        [[maybe_unused]] std::uint32_t open = kNoPiece; // the colour of the open piece
        [[maybe_unused]] LineStartMarkers markers;
        auto put
            = [&](std::size_t start, std::size_t end, unsigned columns, bool replaced) __attribute__((always_inline))
        {
            // A cluster takes the colour of its last column, as a double-byte
            // character takes its trail byte's.
            column += columns;
            int red, green, blue;
            Blend::At(lc, double(column - 1), red, green, blue);
            const std::size_t size = end - start;
            q = out.Room(q, size);
            bool alone = false;
            if constexpr (Merge && Markup::kBracketsAlone)
                alone = !replaced && (p[start] == '[' || p[start] == ']');
            q = OpenPiece<Markup, Merge>(q, open, red, green, blue, alone);
            bool marker = false;
            if constexpr (Markup::kMarkdown)
                marker = markers.Marks(p[start], size == 1);
            if (replaced) [[unlikely]] {
                std::memcpy(q, kReplacement, 3);
                q += 3;
            } else if (marker) [[unlikely]] {
                q = PutReference(q, p[start]);
            } else if (Markup::kStandIns && size == 2 && p[start] == 0xC2 && p[start + 1] < 0xA0) [[unlikely]] {
                // A C1 control, which is always a cluster of its own.
                q = PutStandIn(q, p[start + 1]);
            } else if (size <= 8 && start + 8 <= len && p[start] >= 0x80) {
                // A short cluster that starts with no ASCII character needs no
                // escaping: stored as eight bytes, whose padding the next
                // piece overwrites.
                std::memcpy(q, p + start, 8);
                q += size;
            } else {
                // Only a cluster's first character can be ASCII.
                const unsigned char first = p[start];
                if (Markup::kEscape && (Markup::kClasses.of[first] >> kExtraShift)) [[unlikely]]
                    q = Markup::Escape(q, first);
                else
                    *q++ = char(first);
                if (size > 1) {
                    if (size > kBufferSize / 2) [[unlikely]] {
                        // A cluster longer than the buffer goes out directly.
                        q = out.Pass(q, reinterpret_cast<const char*>(p + start + 1), size - 1);
                    } else {
                        std::memcpy(q, p + start + 1, size - 1);
                        q += size - 1;
                    }
                }
            }
            if constexpr (!Merge)
                q = Markup::Close(q);
        };
        bool valid = true;
        ForEachCluster(p, len, classes, valid, put);
        q = EndLine<Markup, Merge>(out, q, open);
    }
    out.Hand(q);
}

} // namespace tags_detail
