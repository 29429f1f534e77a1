#pragma once

#include <cstdint>

// Which characters of the Basic Multilingual Plane CP932 holds, and in how
// many bytes: those that Cp932FromUtf8 turns into bytes that Utf8FromCp932
// turns back into the same character (not those that it replaces by a
// similar character or "?"). No character beyond the plane is held. Made
// once, on first use, through the conversions themselves.
class Cp932HeldChars
{
public:
    static const Cp932HeldChars& Get();

    // 1 or 2, or 0 when CP932 does not hold c.
    std::uint8_t Bytes(char32_t c) const { return c < 0x10000 ? m_bytes[c] : 0; }

private:
    Cp932HeldChars() = default;
    void Build();

    std::uint8_t m_bytes[0x10000];
};
