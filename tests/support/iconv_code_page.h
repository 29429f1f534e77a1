#pragma once

#include <map>
#include <string>
#include <string_view>

// The code page converted by the C library's iconv "CP932", one call over
// the whole text, with the program's rules for what iconv refuses: "?" for
// a character CP932 lacks or a malformed UTF-8 or UTF-16 sequence, U+FFFD
// for bytes that are not valid CP932. The reference that the program's own
// converter is measured against, in the tests and in the benchmarks.
//
// Rows of best fit apply where iconv refuses: a character to its bytes on
// encoding, a single byte to its code point on decoding.
struct BestFitRows
{
    std::map<char32_t, std::string> encode;
    std::map<unsigned char, char32_t> decode;
};

std::string IconvCp932FromUtf8(std::string_view utf8, const BestFitRows& fit = {});
std::string IconvUtf8FromCp932(std::string_view cp932, const BestFitRows& fit = {});
std::string IconvCp932FromUtf16(std::u16string_view utf16, const BestFitRows& fit = {});
std::u16string IconvUtf16FromCp932(std::string_view cp932, const BestFitRows& fit = {});
