#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The ANSI code page in use is Shift_JIS (code page 932). Its lead-byte and
// trail-byte ranges live here and nowhere else, as the platform's own
// lead-byte test would.

constexpr bool IsDBCSLeadByte(std::uint8_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

constexpr bool IsDBCSTrailByte(std::uint8_t b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Conversions between the code page and Unicode, through glibc's iconv
// ("CP932"). A character that CP932 cannot hold becomes "?", as the Windows
// conversion does; a malformed UTF-8 or UTF-16 sequence (an unpaired
// surrogate, say) becomes "?" too. A byte sequence that is not valid CP932
// (a lone lead byte, an undefined code) becomes U+FFFD when decoded.
std::string Cp932FromUtf8(std::string_view utf8);
std::string Utf8FromCp932(std::string_view cp932);
std::string Cp932FromUtf16(std::u16string_view utf16);
std::u16string Utf16FromCp932(std::string_view cp932);
