#pragma once

#include "core_base/byte_sink.h"
#include "core_base/win_types.h"
#include "core_gradient/tags_format.h"
#include "core_gradient/tags_writer.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What a front end asks to be made of a text's lines: the tags text alone,
// or the whole page around it, in UTF-8 or in CP932.
struct RenderRequest
{
    std::array<COLORREF, 4> corners{}; // top-left, top-right, bottom-left, bottom-right
    TagsStyle style;
    TagsEncoding encoding = TagsEncoding::Utf8;
    // The lines are UTF-8 with every character kept (UTF-8 output only),
    // not CP932; a measure of them, when the caller has one, spares a pass.
    bool keepUnicode = false;
    std::optional<UnicodeMeasure> measure;
    bool page = false;
    // The page's background and font, and the screen it sizes the font for.
    COLORREF background = RGB(255, 255, 255);
    LOGFONT font;
    int dpi = 96;
    // The page's language, as <html lang="...">: unset, "ja" in UTF-8 and
    // none in CP932, whose Shift_JIS tells a browser as much; empty, none.
    // Anything but a language tag (IsLanguageTag) is refused.
    std::optional<std::string> lang;
};

// A language tag as a page's lang attribute takes it: subtags of one to
// eight ASCII letters and digits, joined by "-", the first of letters
// ("ja", "en-US", "zh-Hant-TW").
bool IsLanguageTag(std::string_view tag);

// Writes the tags text of the lines, or the page around it, to the sink in
// pieces. A page declares its character set (utf-8 or Shift_JIS) right after
// its leading <html>, so that a browser reads it right wherever it comes
// from; the program's own preview has no declaration (the program serves it
// as Shift_JIS). Throws std::invalid_argument, before it writes a byte, for a
// language that is not a tag.
void WriteRenderedOutput(const RenderRequest& request, std::span<const std::string_view> lines, ByteSink& out);
