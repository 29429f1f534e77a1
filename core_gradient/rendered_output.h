#pragma once

#include "core_base/byte_sink.h"
#include "core_base/win_types.h"
#include "core_gradient/tags_format.h"
#include "core_gradient/tags_writer.h"

#include <array>
#include <span>
#include <string_view>

// What a front end asks to be made of a text's lines: the tags text alone,
// or the whole page around it, in UTF-8 or in CP932.
struct RenderRequest
{
    std::array<COLORREF, 4> corners{}; // top-left, top-right, bottom-left, bottom-right
    TagsStyle style;
    TagsEncoding encoding = TagsEncoding::Utf8;
    bool page = false;
    // The page's background and font, and the screen it sizes the font for.
    COLORREF background = RGB(255, 255, 255);
    LOGFONT font;
    int dpi = 96;
};

// Writes the tags text of the CP932 lines, or the page around it, to the
// sink in pieces. A UTF-8 page declares its character set right after its
// leading <html>, so that a browser reads it right wherever it comes from.
void WriteRenderedOutput(const RenderRequest& request, std::span<const std::string_view> lines, ByteSink& out);
