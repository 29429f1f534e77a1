#pragma once

#include <cstdint>

// Every CP932 character (a single byte, or a lead byte and a trail byte) in
// UTF-8, as Utf8FromCp932 converts it, so that a writer that knows where its
// characters are can put each in UTF-8 directly instead of converting its
// whole output afterwards. Made once, on first use, by converting every
// character through Utf8FromCp932.
struct Utf8Char
{
    char bytes[4]; // the UTF-8 bytes (at most 3), stored as four
    std::uint8_t size;
};

class Cp932Utf8Chars
{
public:
    // Nothing when some character does not come out as exactly one UTF-8
    // character, or an ASCII byte not as itself (then the writer must
    // convert its output as a whole).
    static const Cp932Utf8Chars* Get();

    const Utf8Char& Single(std::uint8_t b) const { return m_single[b]; }
    const Utf8Char& Double(std::uint8_t lead, std::uint8_t trail) const { return m_double[lead << 8 | trail]; }

private:
    Cp932Utf8Chars() = default;
    bool Build();

    Utf8Char m_single[256];
    Utf8Char m_double[256 * 256];
};
