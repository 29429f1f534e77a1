#include "core_gradient/tags_writer.h"

#include "core_base/utf8_sink.h"
#include "core_gradient/tags_generator.h"
#include "core_gradient/unicode_tags_generator.h"

using namespace tags_detail;

namespace {

template <class Markup, bool Utf8, class Lines>
void WriteIn(
    const Lines& lines, const std::array<COLORREF, 4>& corners, bool merge, ByteSink& sink, const Cp932Utf8Chars* chars)
{
    auto flush = [&sink](const char* data, std::size_t size) { sink.Write(data, size); };
    if (merge)
        GenerateTags<Markup, true, Utf8>(lines, corners, flush, chars);
    else
        GenerateTags<Markup, false, Utf8>(lines, corners, flush, chars);
}

template <bool Utf8, class Lines>
void WriteAs(const Lines& lines, const std::array<COLORREF, 4>& corners, const TagsStyle& style, ByteSink& sink,
    const Cp932Utf8Chars* chars)
{
    switch (style.format) {
    case TagsFormat::Font: return WriteIn<FontMarkup, Utf8>(lines, corners, style.merge, sink, chars);
    case TagsFormat::Span: return WriteIn<SpanMarkup, Utf8>(lines, corners, style.merge, sink, chars);
    case TagsFormat::BBCode: return WriteIn<BBCodeMarkup, Utf8>(lines, corners, style.merge, sink, chars);
    case TagsFormat::Ansi: return WriteIn<AnsiMarkup, Utf8>(lines, corners, style.merge, sink, chars);
    }
}

// In UTF-8 the characters are written in UTF-8 as they are generated; the
// conversion of the whole output is the way when the characters' table
// cannot be made.
template <class Lines>
void Write(const Lines& lines, const std::array<COLORREF, 4>& corners, const TagsStyle& style, ByteSink& sink,
    TagsEncoding encoding)
{
    if (encoding == TagsEncoding::Cp932)
        return WriteAs<false>(lines, corners, style, sink, nullptr);
    if (const Cp932Utf8Chars* chars = Cp932Utf8Chars::Get())
        return WriteAs<true>(lines, corners, style, sink, chars);
    Utf8FromCp932Sink converted(sink);
    WriteAs<false>(lines, corners, style, converted, nullptr);
    converted.Finish();
}

template <class Markup>
void WriteUnicodeIn(std::span<const std::string_view> lines, std::size_t width, const std::array<COLORREF, 4>& corners,
    bool merge, ByteSink& sink)
{
    auto flush = [&sink](const char* data, std::size_t size) { sink.Write(data, size); };
    if (merge)
        GenerateUnicodeTags<Markup, true>(lines, width, corners, flush);
    else
        GenerateUnicodeTags<Markup, false>(lines, width, corners, flush);
}

} // namespace

UnicodeMeasure MeasureUnicodeLines(std::span<const std::string_view> lines)
{
    const auto [width, valid] = tags_detail::MeasureUnicodeLines(lines);
    return {width, valid};
}

void WriteUnicodeTagsText(std::span<const std::string_view> lines, const std::array<COLORREF, 4>& corners,
    const TagsStyle& style, ByteSink& sink, std::optional<UnicodeMeasure> measure)
{
    const std::size_t w = measure ? measure->width : MeasureUnicodeLines(lines).width;
    switch (style.format) {
    case TagsFormat::Font: return WriteUnicodeIn<FontMarkup>(lines, w, corners, style.merge, sink);
    case TagsFormat::Span: return WriteUnicodeIn<SpanMarkup>(lines, w, corners, style.merge, sink);
    case TagsFormat::BBCode: return WriteUnicodeIn<BBCodeMarkup>(lines, w, corners, style.merge, sink);
    case TagsFormat::Ansi: return WriteUnicodeIn<AnsiMarkup>(lines, w, corners, style.merge, sink);
    }
}

void WriteTagsText(std::span<const std::string_view> lines, const std::array<COLORREF, 4>& corners,
    const TagsStyle& style, ByteSink& sink, TagsEncoding encoding)
{
    Write(lines, corners, style, sink, encoding);
}

void WriteTagsText(const std::vector<std::string>& lines, const std::array<COLORREF, 4>& corners,
    const TagsStyle& style, ByteSink& sink, TagsEncoding encoding)
{
    Write(lines, corners, style, sink, encoding);
}
