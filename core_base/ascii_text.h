#pragma once

#include <string>
#include <string_view>

// Small helpers for text whose syntax is ASCII (settings lines, options,
// colour names, URL schemes, file extensions). Bytes above 0x7F are left as
// they are; a CP932 trail byte can be an ASCII letter, though, so names
// that may hold double-byte characters need a comparison that knows them
// (the settings file's section and key names).

// A space or a tab.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// s without the blanks at either end.
std::string_view Trim(std::string_view s);

// c in lower case when it is an ASCII capital letter.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// s with its ASCII capital letters in lower case.
std::string AsciiLowered(std::string_view s);

// Whether a equals b, or text starts or ends with the affix, ASCII letters
// matching either case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);
