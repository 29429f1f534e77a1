#include "core_text/code_page.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// kCp932SingleByte[b]: the code point of the single byte b, 0xFFFF for a lead
// byte or a byte without a character. kCp932DoubleByte[row * 256 + trail]:
// the code point of a lead byte (its row, LeadRow) with that trail byte,
// 0xFFFF for an undefined code. kCp932FromUnicode[c]: the byte (below 0x100)
// or the lead and trail bytes (lead << 8 | trail) of c, 0xFFFF when CP932
// lacks it. kCp932DroppedFirst, kCp932DroppedLast: characters beyond the
// Basic Multilingual Plane that the conversion drops.
#include "core_text/cp932_tables.inc"

constexpr std::uint16_t kNone = 0xFFFF;
constexpr char16_t kReplacement = 0xFFFD;

constexpr std::size_t LeadRow(std::uint8_t b) { return b <= 0x9F ? b - 0x81u : b - 0xE0u + 31u; }

char* Put(char* o, char16_t c)
{
    if (c < 0x80) {
        *o++ = char(c);
    } else if (c < 0x800) {
        *o++ = char(0xC0 | (c >> 6));
        *o++ = char(0x80 | (c & 0x3F));
    } else {
        *o++ = char(0xE0 | (c >> 12));
        *o++ = char(0x80 | ((c >> 6) & 0x3F));
        *o++ = char(0x80 | (c & 0x3F));
    }
    return o;
}

char16_t* Put(char16_t* o, char16_t c)
{
    *o++ = c;
    return o;
}

char* PutCp932(char* o, std::uint32_t c)
{
    if (c >= 0x10000) {
        if (c < kCp932DroppedFirst || c > kCp932DroppedLast)
            *o++ = '?';
        return o;
    }
    const std::uint16_t code = kCp932FromUnicode[c];
    if (code == kNone) {
        *o++ = '?';
    } else if (code < 0x100) {
        *o++ = char(code);
    } else {
        *o++ = char(code >> 8);
        *o++ = char(code & 0xFF);
    }
    return o;
}

#if defined(__SSE2__)
void Store16(char* o, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v); }

void Store16(char16_t* o, __m128i v)
{
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
}

// Copies the 64 bytes at p to o as they are (ASCII maps to itself both ways)
// and says where the first byte of 0x80 or above lies among them, 64 when
// none does. Sixty-four, so that a run of markup between two characters
// (about thirty bytes, or sixty around an ASCII character) ends inside the
// first block and the loop's branch stays predictable.
template <typename Out>
[[gnu::always_inline]] inline unsigned CopyBlock(const std::uint8_t* p, Out* o)
{
    std::uint64_t high = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        Store16(o + 16 * k, v);
        high |= std::uint64_t(unsigned(_mm_movemask_epi8(v))) << (16 * k);
    }
    return high == 0 ? 64 : unsigned(__builtin_ctzll(high));
}

// The same for 16 UTF-16 units, packed to bytes; the first unit of 0x80 or
// above, 16 when none is.
[[gnu::always_inline]] inline unsigned CopyBlock(const char16_t* p, char* o)
{
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
    // Two mask bits per unit, set for an ASCII unit.
    const unsigned ascii = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, high), zero)))
        | unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(b, high), zero))) << 16;
    return ascii == 0xFFFFFFFFu ? 16 : unsigned(__builtin_ctz(~ascii)) / 2;
}
#else
template <typename In, typename Out>
unsigned CopyBlock(const In* p, Out* o)
{
    constexpr unsigned n = sizeof(In) == 1 ? 64 : 16;
    for (unsigned i = 0; i < n; ++i) {
        if (p[i] >= 0x80)
            return i;
        o[i] = Out(p[i]);
    }
    return n;
}
#endif

// The fast loops below run while the input holds a whole block and a
// character after it, and the output has room for the block and that
// character; they may write up to that room past the output position. The
// rest, and every unusual character, goes one character at a time, writing
// only what it converts.
constexpr std::ptrdiff_t kBlockInput = 68;
constexpr std::ptrdiff_t kBlockRoom = 72;

// Writes a code of kCp932FromUnicode that is not kNone in one two-byte store.
[[gnu::always_inline]] inline char* PutCp932Fast(char* o, std::uint16_t code)
{
    const bool two = code >= 0x100;
    const std::uint16_t v = two ? std::uint16_t(code >> 8 | code << 8) : code;
    std::memcpy(o, &v, 2);
    return o + 1 + two;
}

// Copies the run of ASCII bytes at p, which map to themselves, and moves p
// and o past it; thirty-two at a time where the processor allows, writing up
// to thirty-two units past the run (the callers give Max... room).
template <typename Out>
[[gnu::always_inline]] inline void CopyAscii(const std::uint8_t*& p, const std::uint8_t* end, Out*& o)
{
#if defined(__SSE2__)
    // Thirty-two at a time: the runs between the characters of markup are
    // about that long, so most end inside the first block.
    while (end - p >= 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        Store16(o, a);
        Store16(o + 16, b);
        const unsigned high = unsigned(_mm_movemask_epi8(a)) | unsigned(_mm_movemask_epi8(b)) << 16;
        if (high != 0) {
            const int n = __builtin_ctz(high);
            p += n;
            o += n;
            return;
        }
        p += 32;
        o += 32;
    }
    if (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned high = unsigned(_mm_movemask_epi8(v));
        Store16(o, v);
        const int n = high != 0 ? __builtin_ctz(high) : 16;
        p += n;
        o += n;
        if (high != 0)
            return;
    }
#endif
    while (p < end && *p < 0x80)
        *o++ = Out(*p++);
}

// Decodes the run of ASCII in blocks and every other character on its own;
// `out` has the room MaxUtf8FromCp932 or MaxUtf16FromCp932 gives.
template <typename Out>
CodePageStep DecodeCp932(std::string_view in, Out* out, bool last)
{
    const auto* const begin = reinterpret_cast<const std::uint8_t*>(in.data());
    const auto* const end = begin + in.size();
    const std::uint8_t* p = begin;
    Out* o = out;
    while (p < end) {
        const std::uint8_t b = *p;
        if (b < 0x80) {
            CopyAscii(p, end, o);
            continue;
        }
        const bool lead = IsDBCSLeadByte(b);
        if (lead && p + 1 == end) {
            if (!last)
                break;
            o = Put(o, kReplacement);
            ++p;
            continue;
        }
        // The lead byte's trail byte, or for a single byte the byte itself.
        const std::uint8_t t = p[lead];
        const std::uint16_t code = lead ? kCp932DoubleByte[LeadRow(b) * 256 + t] : kCp932SingleByte[b];
        // An undefined code in the lead and trail ranges is one bad
        // character; otherwise a bad lead byte goes alone.
        p += lead && (code != kNone || IsDBCSTrailByte(t)) ? 2 : 1;
        o = Put(o, code == kNone ? kReplacement : char16_t(code));
    }
    return {std::size_t(p - begin), std::size_t(o - out)};
}

// The encoders below convert as much of `in` as fits between out and oend
// and stop, without writing, at a character that does not fit or, with last
// false, one cut off at the end of `in`.
bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Each UTF-8 or UTF-16 character encodes to at most two bytes.
constexpr std::ptrdiff_t kMaxEncoded = 2;

CodePageStep EncodeUtf8(std::string_view in, char* out, const char* oend, bool last)
{
    const auto* const begin = reinterpret_cast<const std::uint8_t*>(in.data());
    const auto* const end = begin + in.size();
    const std::uint8_t* p = begin;
    char* o = out;
    while (p < end) {
        while (end - p >= kBlockInput && oend - o >= kBlockRoom) {
            const unsigned n = CopyBlock(p, o);
            p += n;
            o += n;
            if (n == 64)
                continue;
            // Well-formed two- and three-byte sequences of characters the
            // code page holds, the usual case; the rest go the long way.
            const std::uint8_t b = p[0];
            std::uint32_t c;
            unsigned len;
            if (b >= 0xC2 && b < 0xE0 && IsContinuation(p[1])) {
                c = std::uint32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
                len = 2;
            } else if ((b & 0xF0) == 0xE0 && IsContinuation(p[1]) && IsContinuation(p[2])) {
                c = std::uint32_t(b & 0x0F) << 12 | std::uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
                    break;
                len = 3;
            } else {
                break;
            }
            const std::uint16_t code = kCp932FromUnicode[c];
            if (code == kNone)
                break;
            o = PutCp932Fast(o, code);
            p += len;
        }
        if (p == end)
            break;
        char one[kMaxEncoded];
        char* q = one;
        std::size_t used = 1;
        const std::uint8_t b = *p;
        if (b < 0x80) {
            *q++ = char(b);
        } else {
            // The sequence's length by its first byte, and how much of it
            // is there: it stops at the first byte that cannot continue it.
            const std::size_t want = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            const std::size_t avail = std::size_t(end - p) < want ? std::size_t(end - p) : want;
            std::size_t len = 1;
            while (len < avail && IsContinuation(p[len]))
                ++len;
            if (len < want && p + len == end && !last)
                break;
            used = len;
            // Well formed: a lead byte C2 to F7 with all its continuation
            // bytes, neither an overlong form nor a surrogate.
            bool done = false;
            if (len == want && b >= 0xC2 && b <= 0xF7) {
                std::uint32_t c = b & (0x7F >> want);
                for (std::size_t i = 1; i < want; ++i)
                    c = c << 6 | (p[i] & 0x3F);
                const bool overlong = want > 2 && (c >> (5 * want - 4)) == 0;
                if (!overlong && (c < 0xD800 || c > 0xDFFF)) {
                    q = PutCp932(q, c);
                    done = true;
                }
            }
            if (!done)
                *q++ = '?';
        }
        if (oend - o < q - one)
            break;
        o = std::copy(one, q, o);
        p += used;
    }
    return {std::size_t(p - begin), std::size_t(o - out)};
}

CodePageStep EncodeUtf16(std::u16string_view in, char* out, const char* oend, bool last)
{
    const char16_t* const begin = in.data();
    const char16_t* const end = begin + in.size();
    const char16_t* p = begin;
    char* o = out;
    while (p < end) {
        while (end - p >= kBlockInput && oend - o >= kBlockRoom) {
            const unsigned n = CopyBlock(p, o);
            p += n;
            o += n;
            if (n == 16)
                continue;
            const char16_t u = p[0];
            if (u >= 0xD800 && u <= 0xDFFF)
                break;
            const std::uint16_t code = kCp932FromUnicode[u];
            if (code == kNone)
                break;
            o = PutCp932Fast(o, code);
            ++p;
        }
        if (p == end)
            break;
        char one[kMaxEncoded];
        char* q = one;
        std::size_t used = 1;
        const char16_t u = *p;
        const bool high = u >= 0xD800 && u < 0xDC00;
        if (u < 0xD800 || u > 0xDFFF) {
            q = PutCp932(q, u);
        } else if (high && p + 1 == end && !last) {
            break; // its pair may come with the next piece
        } else if (high && p + 1 != end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            q = PutCp932(q, 0x10000 + ((std::uint32_t(u) - 0xD800) << 10) + (std::uint32_t(p[1]) - 0xDC00));
            used = 2;
        } else {
            *q++ = '?'; // a surrogate without its pair
        }
        if (oend - o < q - one)
            break;
        o = std::copy(one, q, o);
        p += used;
    }
    return {std::size_t(p - begin), std::size_t(o - out)};
}

// The room reserved for the whole of `in`: an eighth more than its length,
// more than a text of mostly ASCII with some Japanese needs, so that such a
// text is written into its string once and never moved. A text that needs
// more grows the string as appending does. Counting the exact need first
// would cost a second pass over the input.
std::size_t RoomFor(std::size_t n) { return n + n / 8 + 64; }

// Converts into a string reserved once for the whole input, so that it never
// moves and never holds much more than the text. Where the library can lend
// the string's spare room without filling it first (C++23), each piece is
// converted straight into that room; otherwise, and once the room left is
// less than a small piece needs, through a small buffer that stays in the
// cache and is appended, which costs a second pass over the output.
constexpr std::size_t kPiece = 8 * 1024;

template <std::size_t RoomPerUnit, typename In, typename Out, typename Step>
std::size_t Append(std::basic_string<Out>& out, std::basic_string_view<In> in, bool last, std::size_t room, Step step)
{
    if (out.capacity() - out.size() < room)
        out.reserve(out.size() + room);
    Out buf[RoomPerUnit * kPiece];
    std::size_t read = 0;
    while (read < in.size()) {
        std::size_t size = kPiece;
#if __cpp_lib_string_resize_and_overwrite >= 202110L
        const std::size_t spare = (out.capacity() - out.size()) / RoomPerUnit;
        const bool direct = spare >= kPiece || spare >= in.size() - read;
        if (direct)
            size = spare;
#else
        constexpr bool direct = false;
#endif
        const std::basic_string_view<In> piece = in.substr(read, size);
        const bool tail = read + piece.size() == in.size();
        CodePageStep r{0, 0};
        if (direct) {
#if __cpp_lib_string_resize_and_overwrite >= 202110L
            const std::size_t at = out.size();
            out.resize_and_overwrite(at + RoomPerUnit * piece.size(), [&](Out* data, std::size_t n) {
                r = step(piece, data + at, data + n, last && tail);
                return at + r.written;
            });
#endif
        } else {
            r = step(piece, buf, buf + RoomPerUnit * piece.size(), last && tail);
            out.append(buf, r.written);
        }
        read += r.read;
        // A character cut off inside a piece is read again with the next
        // one; one cut off at the end of the input is left to the caller.
        if (tail && r.read < piece.size())
            break;
    }
    return read;
}

} // namespace

CodePageStep ConvertUtf8FromCp932(std::string_view in, char* out, bool last) { return DecodeCp932(in, out, last); }

CodePageStep ConvertUtf16FromCp932(std::string_view in, char16_t* out, bool last) { return DecodeCp932(in, out, last); }

CodePageStep ConvertCp932FromUtf8(std::string_view in, char* out, bool last)
{
    return EncodeUtf8(in, out, out + MaxCp932FromUtf8(in.size()), last);
}

CodePageStep ConvertCp932FromUtf16(std::u16string_view in, char* out, bool last)
{
    return EncodeUtf16(in, out, out + MaxCp932FromUtf16(in.size()), last);
}

std::size_t AppendUtf8FromCp932(std::string& out, std::string_view in, bool last)
{
    return Append<MaxUtf8FromCp932(1)>(out, in, last, RoomFor(in.size()),
        [](std::string_view i, char* o, char*, bool l) { return DecodeCp932(i, o, l); });
}

std::size_t AppendUtf16FromCp932(std::u16string& out, std::string_view in, bool last)
{
    return Append<MaxUtf16FromCp932(1)>(out, in, last, RoomFor(in.size()),
        [](std::string_view i, char16_t* o, char16_t*, bool l) { return DecodeCp932(i, o, l); });
}

std::size_t AppendCp932FromUtf8(std::string& out, std::string_view in, bool last)
{
    return Append<MaxCp932FromUtf8(1)>(out, in, last, RoomFor(in.size()), EncodeUtf8);
}

std::size_t AppendCp932FromUtf16(std::string& out, std::u16string_view in, bool last)
{
    return Append<MaxCp932FromUtf16(1)>(out, in, last, RoomFor(in.size()), EncodeUtf16);
}

namespace {

// A whole text converted at once: the appending form, told that these are
// the last bytes.
template <typename Out, typename In>
Out Whole(In in, std::size_t (*append)(Out&, In, bool))
{
    Out out;
    append(out, in, true);
    return out;
}

} // namespace

std::string Cp932FromUtf8(std::string_view utf8) { return Whole(utf8, AppendCp932FromUtf8); }

std::string Utf8FromCp932(std::string_view cp932) { return Whole(cp932, AppendUtf8FromCp932); }

std::string Cp932FromUtf16(std::u16string_view utf16) { return Whole(utf16, AppendCp932FromUtf16); }

std::u16string Utf16FromCp932(std::string_view cp932) { return Whole(cp932, AppendUtf16FromCp932); }
