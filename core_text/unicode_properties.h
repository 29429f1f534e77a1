#pragma once

#include <cstdint>

// The properties of a code point that text segmentation and display width
// need, one byte each, from tables generated out of the Unicode Character
// Database when the library is built.

// The grapheme cluster break property, in the low four bits.
enum class GraphemeBreak : std::uint8_t {
    Other,
    CR,
    LF,
    Control,
    Extend,
    ZWJ,
    RegionalIndicator,
    Prepend,
    SpacingMark,
    L,
    V,
    T,
    LV,
    LVT,
};

inline constexpr std::uint8_t kGraphemeBreakMask = 0x0F;
inline constexpr std::uint8_t kExtendedPictographic = 0x10;
// East Asian width Wide or Fullwidth: two columns on a terminal.
inline constexpr std::uint8_t kWide = 0x20;

inline constexpr std::uint32_t kUnicodeBlockSize = 128;

extern const char kUnicodeVersion[];
extern const std::uint16_t kUnicodeBlockIndex[];
extern const std::uint8_t kUnicodeBlocks[];

// The properties of c (0 to 0x10FFFF; anything above is taken as U+FFFD).
inline std::uint8_t UnicodeProperties(char32_t c)
{
    if (c > 0x10FFFF)
        c = 0xFFFD;
    return kUnicodeBlocks[kUnicodeBlockIndex[c / kUnicodeBlockSize] * kUnicodeBlockSize + c % kUnicodeBlockSize];
}

inline GraphemeBreak GraphemeBreakOf(std::uint8_t properties) { return GraphemeBreak(properties & kGraphemeBreakMask); }

// The version of the database the tables come from, such as "15.0.0".
inline const char* UnicodeVersion() { return kUnicodeVersion; }
