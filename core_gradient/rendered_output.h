#pragma once

#include "core_base/byte_sink.h"
#include "core_base/win_types.h"
#include "core_gradient/tags_format.h"
#include "core_gradient/tags_writer.h"

#include <array>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // The page declares its character set right after its leading <html>;
    // without, it is the program's preview page byte for byte (which the
    // program serves as Shift_JIS).
    bool declareCharset = true;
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
// pieces. A page declares its character set (utf-8 or Shift_JIS) unless asked
// not to, so that a browser reads it right wherever it comes from. Throws
// std::invalid_argument, before it writes a byte, for a language that is not
// a tag.
void WriteRenderedOutput(const RenderRequest& request, std::span<const std::string_view> lines, ByteSink& out);
// The same of lines held as strings (the desktop's edit text): the tags are
// made from them as they are (UTF-8 lines with every character kept are
// taken as views first). A template only so that a call with {} for no
// lines means the overload above.
template <class Lines>
requires std::same_as<Lines, std::vector<std::string>>
void WriteRenderedOutput(const RenderRequest& request, const Lines& lines, ByteSink& out);
