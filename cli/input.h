#pragma once

#include "cli/options.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An input as messages name it: "standard input" for "-", else the path in
// quotes.
std::string InputName(const std::string& path);

// The whole file (standard input for "-"). Throws CommandError.
std::string ReadInput(const std::string& path);

// Which characters of a UTF-8 text did not come through CP932 as they
// were (a similar character or "?" took their place).
struct ReplacedCharacters
{
    std::size_t count = 0;
    std::size_t firstLine = 0; // the first of them, line and character column counted from 1
    std::size_t firstColumn = 0;
};

// A text's bytes in CP932. In UTF-8 a leading byte-order mark is skipped
// and a character that CP932 lacks becomes a similar one or "?" (a
// malformed sequence "?"); utf8 keeps the text as it was read, for
// FindReplaced. CP932 is taken as it is.
struct DecodedText
{
    std::string cp932;
    std::string utf8; // UTF-8 only, without its byte-order mark
};
DecodedText DecodeText(std::string bytes, TextEncoding encoding);

// The characters of utf8 that its conversion cp932 does not hold as they
// were; none for an empty utf8 (a text that was not UTF-8).
ReplacedCharacters FindReplaced(std::string_view utf8, std::string_view cp932);
