/*
 * Converts between CP932 and UTF-8 or UTF-16 with iconv, taking what iconv rejects from the
 * caller's best-fit rows. Converter::run() does the work and stops at each bad sequence; the
 * lambda passed by each public function then decides how many input bytes to skip and what to
 * write instead. That replacement goes straight into the output, so it must already be in the
 * target encoding. A descriptor carries state between calls, so each function keeps one converter
 * per thread.
 */
#include "support/iconv_code_page.h"

#include "core_text/code_page.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

// Owns one iconv descriptor. Copying is barred because two owners would close it twice.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        // iconv_open signals failure with -1, not null. Throwing here also means that the
        // destructor never runs on that value.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in whole, calling onBad(in, left, out) when a sequence is
    // invalid or unmappable; onBad returns how many input bytes to skip and
    // appends its own replacement.
    template <typename OnBad>
    std::string run(const char* in, std::size_t left, OnBad onBad)
    {
        std::string out;
        out.reserve(left * 2 + 16);
        // The descriptor is reused from call to call, so it is put back into its initial state
        // before new input.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buf[4096];
        while (left > 0) {
            char* inp = const_cast<char*>(in);
            char* outp = buf;
            std::size_t room = sizeof buf;
            // iconv advances inp and outp and lowers left even when it fails. The part converted
            // so far is therefore appended first, and in then points at the sequence that stopped
            // it.
            std::size_t r = iconv(m_cd, &inp, &left, &outp, &room);
            out.append(buf, std::size_t(outp - buf));
            in = inp;
            if (r != std::size_t(-1))
                continue;
            // The buffer is full; the next turn goes on with an empty one.
            if (errno == E2BIG)
                continue;
            // EILSEQ (bad or unmappable) or EINVAL (incomplete at the end).
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            // The callback must skip at least one byte, or the same sequence would come up
            // forever. The check below keeps the unsigned left from wrapping.
            std::size_t skip = onBad(in, left, out);
            if (skip > left)
                skip = left;
            in += skip;
            left -= skip;
        }
        char* outp = buf;
        std::size_t room = sizeof buf;
        // A null input makes iconv write whatever is needed to end in the initial state.
        iconv(m_cd, nullptr, nullptr, &outp, &room);
        out.append(buf, std::size_t(outp - buf));
        return out;
    }

private:
    iconv_t m_cd;
};

// Tells how many bytes of rejected input count as one character; left must be at least 1. The lead
// byte proposes a length, and the first byte that is no continuation ends it sooner: E3 81 41
// gives 2, so the 41 is converted normally.
std::size_t Utf8SequenceLength(const char* in, std::size_t left)
{
    auto b = static_cast<unsigned char>(in[0]);
    std::size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (n > left)
        n = left;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(in[i]) & 0xC0) != 0x80)
            return i;
    return n;
}

// The code point of a well-formed UTF-8 sequence of n bytes, or none.
bool Utf8CodePoint(const char* in, std::size_t n, char32_t& c)
{
    auto b = static_cast<unsigned char>(in[0]);
    // 0 marks bytes that cannot lead a sequence: continuation bytes, C0, C1, and F8 upwards. A
    // sequence cut short fails the comparison with n.
    std::size_t want = b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 0;
    if (want == 0 || n != want)
        return false;
    // The mask keeps the payload of the lead byte. For C2 A5 it leaves 2, and 2 << 6 | 25 hex
    // gives U+00A5.
    c = b & (0x7F >> want);
    for (std::size_t i = 1; i < n; ++i)
        c = c << 6 | (static_cast<unsigned char>(in[i]) & 0x3F);
    // Refuses overlong forms, below 800 hex in three bytes or 10000 hex in four, and surrogates.
    return !(want > 2 && (c >> (5 * want - 4)) == 0) && !(c >= 0xD800 && c <= 0xDFFF);
}

// Writes three bytes at most, so c must not exceed U+FFFF. U+FFFD becomes EF BF BD.
void PutUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::size_t BadCp932Length(const char* in, std::size_t left)
{
    // A lead byte whose partner is a valid trail byte is one bad character;
    // otherwise only the single byte is bad.
    auto b = static_cast<std::uint8_t>(in[0]);
    if (IsDBCSLeadByte(b) && left >= 2 && IsDBCSTrailByte(static_cast<std::uint8_t>(in[1])))
        return 2;
    return 1;
}

} // namespace

std::string IconvCp932FromUtf8(std::string_view utf8, const BestFitRows& fit)
{
    thread_local Converter conv("CP932", "UTF-8");
    return conv.run(utf8.data(), utf8.size(), [&](const char* in, std::size_t left, std::string& out) {
        const std::size_t n = Utf8SequenceLength(in, left);
        char32_t c = 0;
        // Only a well-formed sequence is looked up. A malformed one becomes a single question mark
        // however many bytes it spans.
        auto row = Utf8CodePoint(in, n, c) ? fit.encode.find(c) : fit.encode.end();
        out += row == fit.encode.end() ? std::string("?") : row->second;
        return n;
    });
}

std::string IconvUtf8FromCp932(std::string_view cp932, const BestFitRows& fit)
{
    thread_local Converter conv("UTF-8", "CP932");
    return conv.run(cp932.data(), cp932.size(), [&](const char* in, std::size_t left, std::string& out) {
        const std::size_t n = BadCp932Length(in, left);
        // Decode rows are keyed by one byte, so a rejected two-byte character becomes U+FFFD.
        auto row = n == 1 ? fit.decode.find(static_cast<unsigned char>(in[0])) : fit.decode.end();
        PutUtf8(out, row == fit.decode.end() ? U'\xFFFD' : row->second);
        return n;
    });
}

std::string IconvCp932FromUtf16(std::u16string_view utf16, const BestFitRows& fit)
{
    // Naming the byte order lets the loop below lay out the bytes the same way on any host,
    // without a byte order mark.
    thread_local Converter conv("CP932", "UTF-16LE");
    std::string le;
    le.reserve(utf16.size() * 2);
    for (char16_t c : utf16) {
        le += char(c & 0xFF);
        le += char(c >> 8);
    }
    return conv.run(le.data(), le.size(), [&](const char* in, std::size_t left, std::string& out) {
        // A surrogate pair that failed as a whole is one character.
        if (left >= 4) {
            auto hi = std::uint16_t(std::uint8_t(in[0]) | (std::uint8_t(in[1]) << 8));
            auto lo = std::uint16_t(std::uint8_t(in[2]) | (std::uint8_t(in[3]) << 8));
            if (hi >= 0xD800 && hi <= 0xDBFF && lo >= 0xDC00 && lo <= 0xDFFF) {
                out += '?';
                return std::size_t(4);
            }
        }
        char32_t c = left >= 2 ? char32_t(std::uint8_t(in[0]) | (std::uint8_t(in[1]) << 8)) : 0;
        // An unpaired surrogate is no character, so it gets the question mark without a lookup.
        auto row = c >= 0xD800 && c <= 0xDFFF ? fit.encode.end() : fit.encode.find(c);
        out += row == fit.encode.end() ? std::string("?") : row->second;
        return std::size_t(2);
    });
}

std::u16string IconvUtf16FromCp932(std::string_view cp932, const BestFitRows& fit)
{
    thread_local Converter conv("UTF-16LE", "CP932");
    std::string le = conv.run(cp932.data(), cp932.size(), [&](const char* in, std::size_t left, std::string& out) {
        const std::size_t n = BadCp932Length(in, left);
        auto row = n == 1 ? fit.decode.find(static_cast<unsigned char>(in[0])) : fit.decode.end();
        const char32_t c = row == fit.decode.end() ? U'\xFFFD' : row->second;
        // Low byte first, like the converter's own output around it; c has to fit in one 16-bit
        // unit.
        out += char(c & 0xFF);
        out += char(c >> 8);
        return n;
    });
    std::u16string out;
    out.reserve(le.size() / 2);
    for (std::size_t i = 0; i + 1 < le.size(); i += 2)
        out += char16_t(std::uint8_t(le[i]) | (std::uint8_t(le[i + 1]) << 8));
    return out;
}
