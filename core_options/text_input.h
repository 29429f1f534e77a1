#pragma once

#include "core_options/option_rules.h"
#include "core_text/utf8_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Which characters of a UTF-8 text did not come through CP932 as they
// were (a similar character or "?" took their place).
struct ReplacedCharacters
{
    std::size_t count = 0;
    std::size_t firstLine = 0; // the first of them, line and character column counted from 1
    std::size_t firstColumn = 0;
};

// A text as the commands colour it. CP932 is taken as it is. UTF-8 loses a
// leading byte-order mark; it is kept as it is when keepUnicode (for the
// caller to check), else checked (invalid tells where it is not valid) and
// converted to CP932, where a character that CP932 lacks becomes a similar
// one or "?", and utf8 keeps the text as it was read, for FindReplaced.
struct DecodedText
{
    std::string cp932;
    std::string utf8; // UTF-8 only, without its byte-order mark
    std::optional<TextPosition> invalid; // the first byte that is not UTF-8
};
DecodedText DecodeText(std::string bytes, TextEncoding encoding, bool keepUnicode = false);

// The characters of utf8 that its conversion cp932 does not hold as they
// were; none for an empty utf8 (a text that was not UTF-8).
ReplacedCharacters FindReplaced(std::string_view utf8, std::string_view cp932);
