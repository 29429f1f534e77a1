#include "core_gradient/face_name_escape.h"

#include "core_text/code_page.h"

#include <cstdint>

namespace {

bool IsPlainAscii(std::uint8_t b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == ' ';
}

void AppendHexEscape(std::string& out, std::uint32_t codePoint)
{
    static constexpr char hex[] = "0123456789abcdef";
    char digits[8];
    int n = 0;
    do {
        digits[n++] = hex[codePoint & 15];
        codePoint >>= 4;
    } while (codePoint != 0);
    if (n == 1)
        digits[n++] = '0';
    out += '\\';
    while (n > 0)
        out += digits[--n];
    // The blank ends the escape, so a hex digit after it stays a letter.
    out += ' ';
}

// The characters of one CP932 unit (a byte, or a lead byte and its trail)
// as escapes; what the code page cannot decode comes out as U+FFFD.
void AppendEscaped(std::string& out, std::string_view unit)
{
    const std::u16string decoded = Utf16FromCp932(unit);
    if (decoded.empty())
        AppendHexEscape(out, 0xFFFD);
    for (char16_t u : decoded)
        AppendHexEscape(out, u);
}

} // namespace

std::string EscapeFaceName(std::string_view face)
{
    std::string out;
    out.reserve(face.size() + 8);
    for (std::size_t i = 0; i < face.size();) {
        const auto b = static_cast<std::uint8_t>(face[i]);
        if (IsDBCSLeadByte(b) && i + 1 < face.size() && IsDBCSTrailByte(static_cast<std::uint8_t>(face[i + 1]))) {
            // A pair the code page defines is one character in every
            // Shift_JIS reading and never hides an ASCII byte of ours in
            // UTF-8; its trail byte may be 0x5C and still needs nothing.
            const std::string_view pair = face.substr(i, 2);
            const std::u16string decoded = Utf16FromCp932(pair);
            if (decoded.size() == 1 && decoded[0] != u'\uFFFD')
                out += pair;
            else
                AppendEscaped(out, pair);
            i += 2;
            continue;
        }
        if (IsPlainAscii(b))
            out += face[i];
        else if (b < 0x80)
            AppendHexEscape(out, b);
        else
            // A lone lead byte, a half-width katakana, 0x80, 0xA0, 0xFD-0xFF:
            // raw, a lead byte would take the next byte with it in Shift_JIS.
            AppendEscaped(out, face.substr(i, 1));
        ++i;
    }
    return out;
}
