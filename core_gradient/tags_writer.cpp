#include "core_gradient/tags_writer.h"

#include "core_gradient/tags_generator.h"

using namespace tags_detail;

namespace {

template <class Markup, class Lines>
void WriteIn(const Lines& lines, const std::array<COLORREF, 4>& corners, bool merge, ByteSink& sink)
{
    auto flush = [&sink](const char* data, std::size_t size) { sink.Write(data, size); };
    if (merge)
        GenerateTags<Markup, true>(lines, corners, flush);
    else
        GenerateTags<Markup, false>(lines, corners, flush);
}

template <class Lines>
void Write(const Lines& lines, const std::array<COLORREF, 4>& corners, const TagsStyle& style, ByteSink& sink)
{
    switch (style.format) {
    case TagsFormat::Font: return WriteIn<FontMarkup>(lines, corners, style.merge, sink);
    case TagsFormat::Span: return WriteIn<SpanMarkup>(lines, corners, style.merge, sink);
    case TagsFormat::BBCode: return WriteIn<BBCodeMarkup>(lines, corners, style.merge, sink);
    case TagsFormat::Ansi: return WriteIn<AnsiMarkup>(lines, corners, style.merge, sink);
    }
}

}

void WriteTagsText(std::span<const std::string_view> lines, const std::array<COLORREF, 4>& corners,
                   const TagsStyle& style, ByteSink& sink)
{
    Write(lines, corners, style, sink);
}

void WriteTagsText(const std::vector<std::string>& lines, const std::array<COLORREF, 4>& corners,
                   const TagsStyle& style, ByteSink& sink)
{
    Write(lines, corners, style, sink);
}
