#include "core_options/text_input.h"

#include "core_text/code_page.h"
#include "core_text/cp932_utf8_chars.h"
#include "core_text/text_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The bytes of one UTF-8 sequence as the conversion takes them: the length
// its first byte announces, cut short at a byte that cannot continue it.
std::size_t SequenceLength(std::string_view s)
{
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    n = std::min(n, s.size());
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return i;
    return n;
}

bool SurvivesCp932(std::string_view utf8) { return Utf8FromCp932(Cp932FromUtf8(utf8)) == utf8; }

// Whether the CP932 text converts back to exactly the UTF-8 text. With the
// table of characters this is one scan, ASCII eight bytes at a time;
// otherwise the text is converted back in pieces, never held whole.
bool RoundTrips(std::string_view cp932, std::string_view utf8)
{
    const Cp932Utf8Chars* chars = Cp932Utf8Chars::Get();
    if (!chars) {
        constexpr std::size_t kPiece = 64 * 1024;
        std::string back;
        std::size_t at = 0;
        while (!cp932.empty()) {
            const std::string_view piece = cp932.substr(0, kPiece);
            back.clear();
            const std::size_t read = AppendUtf8FromCp932(back, piece, piece.size() == cp932.size());
            if (utf8.substr(at, back.size()) != back)
                return false;
            at += back.size();
            cp932.remove_prefix(read);
        }
        return at == utf8.size();
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(cp932.data());
    const auto* u = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const std::size_t n = cp932.size(), size = utf8.size();
    std::size_t i = 0, at = 0;
    while (i < n) {
        if (i + 8 <= n && at + 8 <= size) {
            std::uint64_t word, same;
            std::memcpy(&word, p + i, 8);
            std::memcpy(&same, u + at, 8);
            if ((word & 0x8080808080808080u) == 0) {
                if (word != same)
                    return false;
                i += 8;
                at += 8;
                continue;
            }
        }
        const std::uint8_t b = p[i];
        const Utf8Char* c = &chars->Single(b);
        if (IsDBCSLeadByte(b)) {
            if (i + 1 == n || !IsDBCSTrailByte(p[i + 1]))
                return false; // never made from UTF-8: look closer
            c = &chars->Double(b, p[i + 1]);
            ++i;
        }
        ++i;
        if (c->size > size - at)
            return false;
        for (std::size_t k = 0; k < c->size; ++k)
            if (std::uint8_t(c->bytes[k]) != u[at + k])
                return false;
        at += c->size;
    }
    return at == utf8.size();
}

// Counts the characters of utf8 that do not come back from CP932 as they
// were (a similar character or "?" stands for them) and finds the first:
// only the lines that do not come back whole are looked at one character
// at a time. Only run when the text does not come back whole.
void CountReplaced(std::string_view utf8, ReplacedCharacters& text)
{
    std::size_t lineNo = 1;
    for (std::size_t from = 0; from <= utf8.size(); ++lineNo) {
        const std::size_t lf = utf8.find('\n', from);
        const std::string_view line = utf8.substr(from, lf == std::string_view::npos ? utf8.npos : lf - from);
        if (!SurvivesCp932(line)) {
            std::size_t column = 1;
            for (std::size_t i = 0; i < line.size(); ++column) {
                const std::string_view ch = line.substr(i, SequenceLength(line.substr(i)));
                if (!SurvivesCp932(ch) && text.count++ == 0) {
                    text.firstLine = lineNo;
                    text.firstColumn = column;
                }
                i += ch.size();
            }
        }
        if (lf == std::string_view::npos)
            return;
        from = lf + 1;
    }
}

} // namespace
DecodedText DecodeText(std::string bytes, TextEncoding encoding, bool keepUnicode)
{
    DecodedText text;
    if (encoding != TextEncoding::Utf8) {
        text.cp932 = std::move(bytes);
        return text;
    }
    if (bytes.starts_with(kUtf8ByteOrderMark))
        bytes.erase(0, kUtf8ByteOrderMark.size());
    text.utf8 = std::move(bytes);
    if (keepUnicode)
        return text;
    text.invalid = FindInvalidUtf8(text.utf8);
    if (!text.invalid)
        text.cp932 = Cp932FromUtf8(text.utf8);
    return text;
}

ReplacedCharacters FindReplaced(std::string_view utf8, std::string_view cp932)
{
    ReplacedCharacters replaced;
    if (!utf8.empty() && !RoundTrips(cp932, utf8))
        CountReplaced(utf8, replaced);
    return replaced;
}
