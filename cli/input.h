#pragma once

#include "cli/options.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the whole file (standard input for "-"); false with a message in
// error when it cannot.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// The lines of a text as the text edit holds it: lines end at LF or CR LF;
// a text that ends with a line break has an empty last line, and an empty
// text is one empty line.
std::vector<std::string> SplitLines(std::string_view text);
std::vector<std::string_view> SplitLineViews(std::string_view text);

// The lines of a text file, as views into text: the same, except that a
// final line break ends the last line instead of starting an empty one.
std::vector<std::string_view> SplitTextFileLines(std::string_view text);

// The line (counted from 1) of the first zero byte, if there is one.
std::optional<std::size_t> ZeroByteLine(std::string_view bytes);

// A text's bytes in CP932, and which characters it could not hold.
struct DecodedText
{
    std::string cp932;
    std::size_t replaced = 0;   // characters that did not come through as they were
    std::size_t firstLine = 0;  // the first of them, line and character column counted from 1
    std::size_t firstColumn = 0;
};

// In UTF-8 a leading byte-order mark is skipped and a character that CP932
// lacks becomes a similar one or "?" (a malformed sequence "?"); such
// characters are counted. CP932 is taken as it is.
DecodedText DecodeText(std::string bytes, TextEncoding encoding);
