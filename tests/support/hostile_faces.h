#pragma once

#include <string>
#include <vector>

// Face names (CP932 bytes, as a project file holds them) that try to leave
// the page's CSS string, with the bytes each must become inside it.
struct HostileFace
{
    const char* name;
    std::string face;
    std::string escaped;
};

inline std::string ThirtyOneByteFace()
{
    // Fifteen kanji, most with the trail byte 0x5C, then a lead byte cut
    // off at the face's 31-byte limit.
    const std::string pairs[] = {"\x95\x5C", "\x83\x5C", "\x94\x5C", "\x8F\x5C", "\x82\x6C"};
    std::string face;
    for (int i = 0; i < 15; ++i)
        face += pairs[i % 5];
    return face + "\x95";
}

inline const std::vector<HostileFace>& HostileFaces()
{
    static const std::vector<HostileFace> faces = {
        // A lead byte before the quote: raw, it would take the quote's
        // escape as its trail byte in Shift_JIS.
        {"lead_then_quote", "\x81';background:url(z)", "\\fffd \\27 \\3b background\\3a url\\28 z\\29 "},
        // 81 5C is one character in Shift_JIS but a backslash in UTF-8.
        {"lead_then_backslash", "\x81\\';background:url(z)", "\x81\\\\27 \\3b background\\3a url\\28 z\\29 "},
        {"end_of_style", "</style><i>", "\\3c \\2f style\\3e \\3c i\\3e "},
        {"double_quote", "\"><img src=z>", "\\22 \\3e \\3c img src\\3d z\\3e "},
        {"semicolon", "a;color:red", "a\\3b color\\3a red"},
        {"parenthesis", "a);x", "a\\29 \\3b x"},
        {"line_break", "a\nb", "a\\0a b"},
        {"thirty_one_bytes", ThirtyOneByteFace(), ThirtyOneByteFace().substr(0, 30) + "\\fffd "},
    };
    return faces;
}
