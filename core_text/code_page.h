#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The ANSI code page in use is Shift_JIS (code page 932). Its lead-byte and
// trail-byte ranges live here and nowhere else, as the platform's own
// lead-byte test would.

constexpr bool IsDBCSLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

constexpr bool IsDBCSTrailByte(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Conversions between the code page and Unicode, as the Windows conversion
// does them: a character that CP932 cannot hold becomes a similar one where
// Windows has a best fit for it (é becomes e, « becomes ≪), otherwise "?"; a
// malformed UTF-8 or UTF-16 sequence (an unpaired surrogate, say) becomes
// "?" too. The single bytes 0x80, 0xA0 and 0xFD to 0xFF decode to U+0080 and
// U+F8F0 to U+F8F3 and encode back. Any other byte sequence that is not
// valid CP932 (a lone lead byte, an undefined code) becomes U+FFFD when
// decoded. The tables come from the C library's iconv "CP932" at build time
// with the best-fit rows of cp932_best_fit.tsv on top; so U+301C, U+2014,
// U+2016, U+2212 and U+203E keep iconv's mappings, where Windows gives "?",
// and the language tags U+E0000 to U+E007F are dropped as iconv drops them.
std::string Cp932FromUtf8(std::string_view utf8);
std::string Utf8FromCp932(std::string_view cp932);
std::string Cp932FromUtf16(std::u16string_view utf16);
std::u16string Utf16FromCp932(std::string_view cp932);

// The same conversions a piece at a time, for input that arrives or output
// that leaves in pieces. Each converts the characters at the start of `in`
// into `out` and says how much of `in` it read and how much of `out` it
// wrote. With `last` false, a character cut off at the end of `in` (a lead
// byte without its trail byte, a UTF-8 sequence without its end, a high
// surrogate alone) is left unread: pass it again at the start of the next
// piece. With `last` true all of `in` is read, as the whole-text functions
// read it. Pieces converted this way join to exactly the whole text's
// conversion.
struct CodePageStep
{
    std::size_t read;
    std::size_t written;
};

// The room `out` must have for a piece of n input units (bytes, or UTF-16
// units); the functions may write scratch values anywhere in that room.
constexpr std::size_t MaxUtf8FromCp932(std::size_t n) { return 3 * n; }
constexpr std::size_t MaxUtf16FromCp932(std::size_t n) { return n; }
constexpr std::size_t MaxCp932FromUtf8(std::size_t n) { return n; }
constexpr std::size_t MaxCp932FromUtf16(std::size_t n) { return 2 * n; }

CodePageStep ConvertUtf8FromCp932(std::string_view in, char* out, bool last);
CodePageStep ConvertUtf16FromCp932(std::string_view in, char16_t* out, bool last);
CodePageStep ConvertCp932FromUtf8(std::string_view in, char* out, bool last);
CodePageStep ConvertCp932FromUtf16(std::u16string_view in, char* out, bool last);

// The same again, appending to a string; they return how much of `in` they
// read.
std::size_t AppendUtf8FromCp932(std::string& out, std::string_view in, bool last);
std::size_t AppendUtf16FromCp932(std::u16string& out, std::string_view in, bool last);
std::size_t AppendCp932FromUtf8(std::string& out, std::string_view in, bool last);
std::size_t AppendCp932FromUtf16(std::string& out, std::u16string_view in, bool last);
