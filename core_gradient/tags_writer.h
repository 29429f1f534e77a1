#pragma once

#include "core_base/byte_sink.h"
#include "core_base/win_types.h"
#include "core_gradient/tags_format.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TagsEncoding {
    Cp932, // the characters' own bytes
    Utf8, // what Utf8FromCp932 makes of the whole text
};

// The tags text of the lines (CP932 bytes, no line breaks) under the four
// corner colours, in the given format, written to the sink in pieces; the
// colours are those of BuildTagsText. A double-byte character is one
// character. Nothing is written when no line holds a byte.
void WriteTagsText(std::span<const std::string_view> lines, const std::array<COLORREF, 4>& corners,
    const TagsStyle& style, ByteSink& sink, TagsEncoding encoding = TagsEncoding::Cp932);
void WriteTagsText(const std::vector<std::string>& lines, const std::array<COLORREF, 4>& corners,
    const TagsStyle& style, ByteSink& sink, TagsEncoding encoding = TagsEncoding::Cp932);

// How UTF-8 lines measure for their tags text: the columns of the longest
// line (see WriteUnicodeTagsText), and whether all of them are valid UTF-8.
struct UnicodeMeasure
{
    std::size_t width = 0;
    bool valid = true;
};
UnicodeMeasure MeasureUnicodeLines(std::span<const std::string_view> lines);

// The tags text of UTF-8 lines with every character kept, in UTF-8: each
// grapheme cluster is one character of the gradient, spanning the columns
// of its first character (its CP932 bytes where CP932 holds it, else its
// display width), so that a text that CP932 can hold gives exactly the
// bytes of WriteTagsText in UTF-8. A byte that is not valid UTF-8 is
// written as U+FFFD. A caller that has measured the lines already passes
// the measure, which spares a pass over them; it must be these lines'.
void WriteUnicodeTagsText(std::span<const std::string_view> lines, const std::array<COLORREF, 4>& corners,
    const TagsStyle& style, ByteSink& sink, std::optional<UnicodeMeasure> measure = std::nullopt);
