#pragma once

#include <cstdint>

// Every CP932 character (a single byte, or a lead byte and a trail byte) in
// UTF-8, as Utf8FromCp932 converts it, so that a writer that knows where its
// characters are can put each in UTF-8 directly instead of converting its
// whole output afterwards. The tables are made with the code page's other
// tables when the library is built.
struct Utf8Char
{
    char bytes[4]; // the UTF-8 bytes (at most 3), stored as four
    std::uint8_t size;
};

// kCp932Utf8Single[b]: the single byte b (a lead byte and the line feed as
// themselves). kCp932Utf8Double[kCp932Utf8Row[lead] * 256 + trail]: the
// character of a lead byte and a trail byte, empty for a byte that is no
// trail byte; the row of a byte that is no lead byte is empty throughout.
extern const Utf8Char kCp932Utf8Single[256];
extern const std::uint8_t kCp932Utf8Row[256];
extern const Utf8Char kCp932Utf8Double[];

class Cp932Utf8Chars
{
public:
    // The table. Writers that are handed none (a null pointer) convert their
    // output as a whole instead.
    static const Cp932Utf8Chars* Get();

    const Utf8Char& Single(std::uint8_t b) const { return kCp932Utf8Single[b]; }
    const Utf8Char& Double(std::uint8_t lead, std::uint8_t trail) const
    {
        return kCp932Utf8Double[kCp932Utf8Row[lead] * 256 + trail];
    }

private:
    Cp932Utf8Chars() = default;
};
