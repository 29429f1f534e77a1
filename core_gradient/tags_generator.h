#pragma once

// The engine behind every form of the tags text from CP932 lines: the
// grouping of bytes into characters, each written as a piece of its colour
// of the gradient (gradient.h) in the markup of its format (tags_markup.h),
// merged with its neighbours of the same colour where asked. It writes into
// a small buffer that stays in the cache and hands the buffer to a flush
// callback in large pieces that always end between two characters.
// Internal to the gradient library.

#include "core_base/win_types.h"
#include "core_gradient/gradient.h"
#include "core_gradient/tags_markup.h"
#include "core_text/cp932_utf8_chars.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tags_detail {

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

// The buffer that a generator writes into through a pointer of its own (q),
// which stays in the cache: Room hands what it holds to flush(data, size)
// when the next piece might not fit, so the pieces handed on are large and
// always end between two characters.
template <class Flush>
class PieceBuffer
{
public:
    explicit PieceBuffer(Flush& flush) : m_flush(flush) { }
    PieceBuffer(const PieceBuffer&) = delete;
    PieceBuffer& operator=(const PieceBuffer&) = delete;

    char* Start() { return m_buf; }
    // q, or the start again once the buffer is handed on, when fewer than
    // size bytes and the slack are left after q.
    [[gnu::always_inline]] char* Room(char* q, std::size_t size = 0)
    {
        if (q + size > m_buf + (kBufferSize - kSlack)) [[unlikely]] {
            Hand(q);
            return m_buf;
        }
        return q;
    }
    // Hands on what the buffer holds, up to q.
    void Hand(char* q) { m_flush(m_buf, std::size_t(q - m_buf)); }
    // Hands on what the buffer holds and then the bytes themselves: a piece
    // longer than the buffer.
    char* Pass(char* q, const char* data, std::size_t size)
    {
        Hand(q);
        m_flush(data, size);
        return m_buf;
    }

private:
    char m_buf[kBufferSize];
    Flush& m_flush;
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
        const std::uint32_t color = alone ? kAlonePiece : Markup::Key(red, green, blue);
        if (color == open && color != kAlonePiece)
            return q;
        if (open != kNoPiece)
            q = Markup::Close(q);
        open = color;
    }
    return Markup::Open(q, red, green, blue);
}

// Ends a line: what the buffer holds handed on when it is nearly full, the
// open piece closed, the line break written.
template <class Markup, bool Merge, class Buffer>
__attribute__((always_inline)) inline char* EndLine(Buffer& out, char* q, [[maybe_unused]] std::uint32_t open)
{
    q = out.Room(q);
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

    PieceBuffer out(flush);
    char* q = out.Start();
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
            q = out.Room(q);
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
        q = EndLine<Markup, Merge>(out, q, open);
    }
    out.Hand(q);
}

} // namespace tags_detail
