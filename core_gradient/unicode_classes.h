#pragma once

// What the Unicode generator looks up for every character, made once on
// first use from the Unicode properties and the characters CP932 holds.
// Internal to the gradient library.

#include "core_text/unicode_properties.h"

#include <cstdint>

namespace tags_detail {

// Per code point of the Basic Multilingual Plane: its Unicode properties
// and, in the top two bits, its CP932 bytes (0 when CP932 lacks it).
inline constexpr int kHeldShift = 6;

class UnicodeClasses
{
public:
    static const UnicodeClasses& Get();

    std::uint8_t Of(char32_t c) const { return c < 0x10000 ? m_bmp[c] : UnicodeProperties(c); }

private:
    UnicodeClasses() = default;
    std::uint8_t m_bmp[0x10000];
};

} // namespace tags_detail
