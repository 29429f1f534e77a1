#include "core_text/utf8_text.h"

#include <algorithm>
#include <cstring>

std::optional<TextPosition> FindInvalidUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const Utf8Decoded d = DecodeUtf8(p + i, n - i);
        if (!d.valid)
            break;
        i += d.size;
    }
    if (i >= n)
        return std::nullopt;
    // Only now are the lines counted: everything before is valid, so each
    // byte that is no continuation byte starts a character.
    const std::string_view before = text.substr(0, i);
    const std::size_t lf = before.rfind('\n');
    const std::size_t lineStart = lf == std::string_view::npos ? 0 : lf + 1;
    TextPosition at{std::size_t(std::count(before.begin(), before.end(), '\n')) + 1, 1};
    for (std::size_t k = lineStart; k < i; ++k)
        at.column += (p[k] & 0xC0) != 0x80;
    return at;
}
