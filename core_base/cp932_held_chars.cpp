#include "core_base/cp932_held_chars.h"

#include "core_base/code_page.h"

#include <memory>
#include <string>

namespace {

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

} // namespace

void Cp932HeldChars::Build()
{
    // Every character in one conversion there and one back, each followed
    // by a line feed, which CP932 holds as itself and which is never part of
    // a double-byte character, so both outputs split back into characters.
    std::string all;
    for (char32_t c = 0; c < 0x10000; ++c)
        if (c != '\n' && !IsSurrogate(c)) {
            AppendUtf8(all, c);
            all += '\n';
        }
    const std::string cp932 = Cp932FromUtf8(all);
    const std::string back = Utf8FromCp932(cp932);
    std::size_t at = 0, atCp932 = 0, atBack = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        m_bytes[c] = 0;
        if (c == '\n') {
            m_bytes[c] = 1;
            continue;
        }
        if (IsSurrogate(c))
            continue;
        const std::size_t end = all.find('\n', at), endCp932 = cp932.find('\n', atCp932),
                          endBack = back.find('\n', atBack);
        if (end == std::string::npos || endCp932 == std::string::npos || endBack == std::string::npos)
            break; // cannot happen: each character gives its own line
        const std::size_t size = endCp932 - atCp932;
        if (back.compare(atBack, endBack - atBack, all, at, end - at) == 0 && (size == 1 || size == 2))
            m_bytes[c] = std::uint8_t(size);
        at = end + 1;
        atCp932 = endCp932 + 1;
        atBack = endBack + 1;
    }
}

const Cp932HeldChars& Cp932HeldChars::Get()
{
    static const std::unique_ptr<Cp932HeldChars> chars = [] {
        std::unique_ptr<Cp932HeldChars> c(new Cp932HeldChars);
        c->Build();
        return c;
    }();
    return *chars;
}
