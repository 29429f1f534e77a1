#include "core_base/code_page.h"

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
#include "core_base/cp932_tables.inc"

constexpr std::uint16_t kNone = 0xFFFF;
constexpr char16_t kReplacement = 0xFFFD;

constexpr std::size_t LeadRow(std::uint8_t b)
{
    return b <= 0x9F ? b - 0x81u : b - 0xE0u + 31u;
}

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

// Copies the run of ASCII at p (bytes below 0x80 or UTF-16 units below 0x80),
// which map to themselves both ways, and moves p and o past it. Sixteen at a
// time where the processor allows; the room rule of the Max... functions
// leaves space for the sixteen even when the run ends sooner.
#if defined(__SSE2__)
void Store16(char* o, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
}

void Store16(char16_t* o, __m128i v)
{
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
}
#endif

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

[[gnu::always_inline]] inline void CopyAscii(const char16_t*& p, const char16_t* end, char*& o)
{
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
        // Two mask bits per unit, set for an ASCII unit.
        const unsigned ascii = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, high), zero)))
            | unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(b, high), zero))) << 16;
        if (ascii != 0xFFFFFFFFu) {
            const int n = __builtin_ctz(~ascii) / 2;
            p += n;
            o += n;
            return;
        }
        p += 16;
        o += 16;
    }
#endif
    while (p < end && *p < 0x80)
        *o++ = char(*p++);
}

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

bool IsContinuation(std::uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

CodePageStep EncodeUtf8(std::string_view in, char* out, bool last)
{
    const auto* const begin = reinterpret_cast<const std::uint8_t*>(in.data());
    const auto* const end = begin + in.size();
    const std::uint8_t* p = begin;
    char* o = out;
    while (p < end) {
        const std::uint8_t b = *p;
        if (b < 0x80) {
            CopyAscii(p, end, o);
            continue;
        }
        // Well-formed two- and three-byte sequences, the usual case, first.
        if (b >= 0xC2 && b < 0xE0 && end - p >= 2 && IsContinuation(p[1])) {
            o = PutCp932(o, std::uint32_t(b & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        if ((b & 0xF0) == 0xE0 && end - p >= 3 && IsContinuation(p[1]) && IsContinuation(p[2])) {
            const std::uint32_t c = std::uint32_t(b & 0x0F) << 12 | std::uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
                o = PutCp932(o, c);
                p += 3;
                continue;
            }
        }
        // The sequence's length by its first byte, and how much of it is
        // there: it stops at the first byte that cannot continue it.
        const std::size_t want = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const std::size_t avail = std::size_t(end - p) < want ? std::size_t(end - p) : want;
        std::size_t len = 1;
        while (len < avail && IsContinuation(p[len]))
            ++len;
        if (len < want && p + len == end && !last)
            break;
        // Well formed: a lead byte C2 to F7 with all its continuation
        // bytes, neither an overlong form nor a surrogate.
        if (len == want && b >= 0xC2 && b <= 0xF7) {
            std::uint32_t c = b & (0x7F >> want);
            for (std::size_t i = 1; i < want; ++i)
                c = c << 6 | (p[i] & 0x3F);
            const bool overlong = want > 2 && (c >> (5 * want - 4)) == 0;
            if (!overlong && (c < 0xD800 || c > 0xDFFF)) {
                o = PutCp932(o, c);
                p += want;
                continue;
            }
        }
        *o++ = '?';
        p += len;
    }
    return {std::size_t(p - begin), std::size_t(o - out)};
}

CodePageStep EncodeUtf16(std::u16string_view in, char* out, bool last)
{
    const char16_t* const begin = in.data();
    const char16_t* const end = begin + in.size();
    const char16_t* p = begin;
    char* o = out;
    while (p < end) {
        const char16_t u = *p;
        if (u < 0x80) {
            CopyAscii(p, end, o);
            continue;
        }
        if (u < 0xD800 || u > 0xDFFF) {
            o = PutCp932(o, u);
            ++p;
        } else if (u >= 0xDC00) {
            *o++ = '?';
            ++p;
        } else if (p + 1 == end) {
            if (!last)
                break;
            *o++ = '?';
            ++p;
        } else if (p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            o = PutCp932(o, 0x10000 + ((std::uint32_t(u) - 0xD800) << 10) + (std::uint32_t(p[1]) - 0xDC00));
            p += 2;
        } else {
            *o++ = '?';
            ++p;
        }
    }
    return {std::size_t(p - begin), std::size_t(o - out)};
}

// Converts piece by piece through a small buffer that stays in the cache,
// so that a large text is written into its string once and never needs a
// string of the worst-case size.
constexpr std::size_t kPiece = 8 * 1024;

template <std::size_t RoomPerUnit, typename In, typename Out, typename Step>
std::size_t Append(std::basic_string<Out>& out, std::basic_string_view<In> in, bool last, Step step)
{
    if (out.capacity() - out.size() < in.size())
        out.reserve(out.size() + in.size());
    Out buf[RoomPerUnit * kPiece];
    std::size_t read = 0;
    while (read < in.size()) {
        const std::basic_string_view<In> piece = in.substr(read, kPiece);
        const bool tail = read + piece.size() == in.size();
        const CodePageStep r = step(piece, buf, last && tail);
        out.append(buf, r.written);
        read += r.read;
        // A character cut off inside a piece is read again with the next
        // one; one cut off at the end of the input is left to the caller.
        if (tail && r.read < piece.size())
            break;
    }
    return read;
}

} // namespace

CodePageStep ConvertUtf8FromCp932(std::string_view in, char* out, bool last)
{
    return DecodeCp932(in, out, last);
}

CodePageStep ConvertUtf16FromCp932(std::string_view in, char16_t* out, bool last)
{
    return DecodeCp932(in, out, last);
}

CodePageStep ConvertCp932FromUtf8(std::string_view in, char* out, bool last)
{
    return EncodeUtf8(in, out, last);
}

CodePageStep ConvertCp932FromUtf16(std::u16string_view in, char* out, bool last)
{
    return EncodeUtf16(in, out, last);
}

std::size_t AppendUtf8FromCp932(std::string& out, std::string_view in, bool last)
{
    return Append<MaxUtf8FromCp932(1)>(out, in, last, ConvertUtf8FromCp932);
}

std::size_t AppendUtf16FromCp932(std::u16string& out, std::string_view in, bool last)
{
    return Append<MaxUtf16FromCp932(1)>(out, in, last, ConvertUtf16FromCp932);
}

std::size_t AppendCp932FromUtf8(std::string& out, std::string_view in, bool last)
{
    return Append<MaxCp932FromUtf8(1)>(out, in, last, ConvertCp932FromUtf8);
}

std::size_t AppendCp932FromUtf16(std::string& out, std::u16string_view in, bool last)
{
    return Append<MaxCp932FromUtf16(1)>(out, in, last, ConvertCp932FromUtf16);
}

std::string Cp932FromUtf8(std::string_view utf8)
{
    std::string out;
    AppendCp932FromUtf8(out, utf8, true);
    return out;
}

std::string Utf8FromCp932(std::string_view cp932)
{
    std::string out;
    AppendUtf8FromCp932(out, cp932, true);
    return out;
}

std::string Cp932FromUtf16(std::u16string_view utf16)
{
    std::string out;
    AppendCp932FromUtf16(out, utf16, true);
    return out;
}

std::u16string Utf16FromCp932(std::string_view cp932)
{
    std::u16string out;
    AppendUtf16FromCp932(out, cp932, true);
    return out;
}
