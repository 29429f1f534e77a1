#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Reading UTF-8 strictly: the shortest form only, no surrogates, nothing
// above U+10FFFF.

struct Utf8Decoded
{
    char32_t codePoint; // U+FFFD when the sequence is not valid
    std::uint8_t size; // the bytes read: the whole sequence, or 1 when it is not valid
    bool valid;
};

// The code point that starts p (left > 0 bytes).
[[gnu::always_inline]] inline Utf8Decoded DecodeUtf8(const unsigned char* p, std::size_t left)
{
    constexpr Utf8Decoded kBad = {0xFFFD, 1, false};
    const unsigned b = p[0];
    if (b < 0x80)
        return {b, 1, true};
    auto follows
        = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) { return i < left && p[i] >= lo && p[i] <= hi; };
    if (b >= 0xC2 && b <= 0xDF) {
        if (!follows(1))
            return kBad;
        return {char32_t((b & 0x1F) << 6 | (p[1] & 0x3F)), 2, true};
    }
    if (b >= 0xE0 && b <= 0xEF) {
        const unsigned lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
        if (!follows(1, lo, hi) || !follows(2))
            return kBad;
        return {char32_t((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)), 3, true};
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const unsigned lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
        if (!follows(1, lo, hi) || !follows(2) || !follows(3))
            return kBad;
        return {char32_t((b & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F)), 4, true};
    }
    return kBad;
}

// Where a text's first byte that is not valid UTF-8 stands: the line,
// counted from 1 at each LF, and the column in characters, counted from 1.
struct TextPosition
{
    std::size_t line;
    std::size_t column;
};

// Nothing when all of the text is valid UTF-8.
std::optional<TextPosition> FindInvalidUtf8(std::string_view text);
