#pragma once

#include "core_base/win_types.h"
#include "core_gradient/html_escape.h"
#include "core_text/cp932_utf8_chars.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// "#rrggbb": a hash sign and six lower-case hexadecimal digits, red first.
// The high byte of the colour is ignored.
std::string ColorToHtml(COLORREF color);

// One font tag, "<font color=\"#rrggbb\">c</font>", with the character's
// bytes escaped by EscapeHtmlChars.
std::string MakeFontTag(std::string_view character, COLORREF color);

// The tags text of the lines (CP932 bytes, no line breaks) under the four
// corner colours, ordered top-left, top-right, bottom-left, bottom-right.
// The colour of each character is interpolated bilinearly by line and by
// byte column; every line ends with "<br>\r\n". When no line holds a byte
// the result is empty.
std::string BuildTagsText(const std::vector<std::string>& lines, const std::array<COLORREF, 4>& corners);

// The exact number of bytes that BuildTagsText gives for these lines.
std::size_t TagsTextSize(const std::vector<std::string>& lines);

// The tags text in UTF-8, exactly as Utf8FromCp932 converts BuildTagsText's
// result, written straight into out, which must hold exactly
// Utf8TagsTextSize(lines, chars) bytes: one buffer of the final size, filled
// once. Returns the text's size in bytes (never more than size are written),
// which is size unless size was not this text's.
std::size_t Utf8TagsTextSize(const std::vector<std::string>& lines, const Cp932Utf8Chars& chars);
std::size_t WriteUtf8TagsText(const std::vector<std::string>& lines, const std::array<COLORREF, 4>& corners,
    const Cp932Utf8Chars& chars, char* out, std::size_t size);
