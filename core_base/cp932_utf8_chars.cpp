#include "core_base/cp932_utf8_chars.h"

#include "core_base/code_page.h"

#include <memory>
#include <string>

namespace {

// The length of the UTF-8 sequence that starts with b.
std::size_t SequenceSize(unsigned char b) { return b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

} // namespace

bool Cp932Utf8Chars::Build()
{
    // Every character in one conversion, each followed by a line feed, which
    // ends any character, so the output splits back into the characters.
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (b != '\n' && !IsDBCSLeadByte(std::uint8_t(b)))
            all += {char(b), '\n'};
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail)
            if (IsDBCSLeadByte(std::uint8_t(lead)) && IsDBCSTrailByte(std::uint8_t(trail)))
                all += {char(lead), char(trail), '\n'};
    const std::string utf8 = Utf8FromCp932(all);

    std::size_t at = 0;
    auto next = [&](Utf8Char& out) {
        const std::size_t size = at < utf8.size() ? SequenceSize(static_cast<unsigned char>(utf8[at])) : 0;
        // The bounds test must precede the separator read. A code that became two characters fails
        // here, as no line feed follows the first.
        if (size == 0 || size > 3 || at + size >= utf8.size() || utf8[at + size] != '\n')
            return false;
        out = {};
        utf8.copy(out.bytes, size, at);
        out.size = std::uint8_t(size);
        at += size + 1;
        return true;
    };
    for (int b = 0; b < 256; ++b) {
        // Lead bytes and the line feed keep this raw byte, as neither was converted alone.
        m_single[b] = {{char(b)}, 1};
        if (b != '\n' && !IsDBCSLeadByte(std::uint8_t(b)) && !next(m_single[b]))
            return false;
        // Writers copy ASCII bytes as they are.
        if (b < 0x80 && (m_single[b].size != 1 || m_single[b].bytes[0] != char(b)))
            return false;
    }
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail) {
            Utf8Char& c = m_double[lead << 8 | trail];
            // Pairs outside the lead and trail ranges keep size 0.
            c = {};
            if (IsDBCSLeadByte(std::uint8_t(lead)) && IsDBCSTrailByte(std::uint8_t(trail)) && !next(c))
                return false;
        }
    return at == utf8.size();
}

const Cp932Utf8Chars* Cp932Utf8Chars::Get()
{
    // A failed build stays null and is not retried.
    static const std::unique_ptr<Cp932Utf8Chars> chars = [] {
        std::unique_ptr<Cp932Utf8Chars> c(new Cp932Utf8Chars);
        if (!c->Build())
            c.reset();
        return c;
    }();
    return chars.get();
}
