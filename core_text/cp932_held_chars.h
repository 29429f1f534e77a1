#pragma once

#include <cstdint>

// kCp932HeldBytes[c]: how many bytes the character c of the Basic
// Multilingual Plane takes in CP932 when it comes back as itself, else 0;
// made with the code page's other tables when the library is built.
extern const std::uint8_t kCp932HeldBytes[0x10000];

// Which characters of the Basic Multilingual Plane CP932 holds, and in how
// many bytes: those that Cp932FromUtf8 turns into bytes that Utf8FromCp932
// turns back into the same character (not those that it replaces by a
// similar character or "?"). No character beyond the plane is held.
class Cp932HeldChars
{
public:
    static const Cp932HeldChars& Get();

    // 1 or 2, or 0 when CP932 does not hold c.
    std::uint8_t Bytes(char32_t c) const { return c < 0x10000 ? kCp932HeldBytes[c] : 0; }

private:
    Cp932HeldChars() = default;
};
