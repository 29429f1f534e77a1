#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts as lines, the way the program's text edit and a text file hold them.

// The lines of a text as the text edit holds it: the runs between CR LF
// pairs, a CR or an LF that is not part of a pair being a character of its
// line; a text that ends with CR LF has an empty last line, and an empty
// text is one empty line.
std::vector<std::string> SplitLines(std::string_view text);
std::vector<std::string_view> SplitLineViews(std::string_view text);

// The lines of a text file, as views into text: lines end at LF or CR LF (a
// lone CR is a character of its line), and a final line break ends the last
// line instead of starting an empty one.
std::vector<std::string_view> SplitTextFileLines(std::string_view text);

// The lines joined by CR LF: the edit's text whose lines are these.
std::string JoinLines(const std::vector<std::string_view>& lines);

// The text up to its first zero byte, as the text edit holds it.
std::string_view EditText(std::string_view text);

// The line (counted from 1) of the first zero byte, if there is one.
std::optional<std::size_t> ZeroByteLine(std::string_view bytes);

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The text without a leading UTF-8 byte-order mark.
std::string_view WithoutUtf8ByteOrderMark(std::string_view text);
