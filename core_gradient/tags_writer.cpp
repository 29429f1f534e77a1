#include "core_gradient/tags_writer.h"

#include "core_base/utf8_sink.h"
#include "core_gradient/tab_expansion.h"
#include "core_gradient/tags_generator.h"
#include "core_gradient/unicode_tags_generator.h"

using namespace tags_detail;

namespace {

template <class Markup, bool Utf8, class Lines>
void WriteIn(const Lines& lines, const std::array<COLORREF, 4>& corners, const TagsStyle& style, ByteSink& sink,
    const Cp932Utf8Chars* chars)
{
    auto flush = [&sink](const char* data, std::size_t size) { sink.Write(data, size); };
    if (style.blend == GradientBlend::Oklab) {
        if (style.merge)
            GenerateTags<Markup, true, Utf8, OklabBlend>(lines, corners, flush, chars);
        else
            GenerateTags<Markup, false, Utf8, OklabBlend>(lines, corners, flush, chars);
    } else if (style.merge) {
        GenerateTags<Markup, true, Utf8>(lines, corners, flush, chars);
    } else {
        GenerateTags<Markup, false, Utf8>(lines, corners, flush, chars);
    }
}

template <bool Utf8, class Lines>
void WriteAs(const Lines& lines, const std::array<COLORREF, 4>& corners, const TagsStyle& style, ByteSink& sink,
    const Cp932Utf8Chars* chars)
{
    const bool blanks = style.keepBlanks;
    switch (style.format) {
    case TagsFormat::Font:
        if (blanks)
            return WriteIn<HtmlBlanksMarkup<FontMarkup>, Utf8>(lines, corners, style, sink, chars);
        return WriteIn<FontMarkup, Utf8>(lines, corners, style, sink, chars);
    case TagsFormat::Span:
        if (blanks)
            return WriteIn<HtmlBlanksMarkup<SpanMarkup>, Utf8>(lines, corners, style, sink, chars);
        return WriteIn<SpanMarkup, Utf8>(lines, corners, style, sink, chars);
    case TagsFormat::BBCode:
        // CP932 has no no-break space: its blanks stay blanks.
        if (blanks && Utf8)
            return WriteIn<Utf8BlanksBBCodeMarkup, Utf8>(lines, corners, style, sink, chars);
        return WriteIn<BBCodeMarkup, Utf8>(lines, corners, style, sink, chars);
    case TagsFormat::Ansi:
        if (style.ansiColours == AnsiColours::Palette256)
            return WriteIn<Ansi256Markup, Utf8>(lines, corners, style, sink, chars);
        return WriteIn<AnsiMarkup, Utf8>(lines, corners, style, sink, chars);
    }
}

// In UTF-8 the characters are written in UTF-8 as they are generated; the
// conversion of the whole output is the way when the characters' table
// cannot be made.
template <class Lines>
void WriteLines(const Lines& lines, const std::array<COLORREF, 4>& corners, const TagsStyle& style, ByteSink& sink,
    TagsEncoding encoding)
{
    if (encoding == TagsEncoding::Cp932)
        return WriteAs<false>(lines, corners, style, sink, nullptr);
    if (const Cp932Utf8Chars* chars = Cp932Utf8Chars::Get())
        return WriteAs<true>(lines, corners, style, sink, chars);
    // The conversion afterwards would turn a no-break space's bytes into
    // other characters: keep the blanks that CP932 can hold.
    TagsStyle converted = style;
    if (style.format == TagsFormat::BBCode)
        converted.keepBlanks = false;
    Utf8FromCp932Sink sinkInUtf8(sink);
    WriteAs<false>(lines, corners, converted, sinkInUtf8, nullptr);
    sinkInUtf8.Finish();
}

template <class Lines>
void Write(const Lines& lines, const std::array<COLORREF, 4>& corners, const TagsStyle& style, ByteSink& sink,
    TagsEncoding encoding)
{
    if (style.keepBlanks && style.format != TagsFormat::Ansi) {
        const ExpandedLines expanded(lines);
        if (expanded.Changed())
            return WriteLines(expanded.Views(), corners, style, sink, encoding);
    }
    WriteLines(lines, corners, style, sink, encoding);
}

template <class Markup>
void WriteUnicodeIn(std::span<const std::string_view> lines, std::size_t width, const std::array<COLORREF, 4>& corners,
    const TagsStyle& style, ByteSink& sink)
{
    auto flush = [&sink](const char* data, std::size_t size) { sink.Write(data, size); };
    if (style.blend == GradientBlend::Oklab) {
        if (style.merge)
            GenerateUnicodeTags<Markup, true, OklabBlend>(lines, width, corners, flush);
        else
            GenerateUnicodeTags<Markup, false, OklabBlend>(lines, width, corners, flush);
    } else if (style.merge) {
        GenerateUnicodeTags<Markup, true>(lines, width, corners, flush);
    } else {
        GenerateUnicodeTags<Markup, false>(lines, width, corners, flush);
    }
}

void WriteUnicodeAs(std::span<const std::string_view> lines, std::size_t w, const std::array<COLORREF, 4>& corners,
    const TagsStyle& style, ByteSink& sink)
{
    const bool blanks = style.keepBlanks;
    switch (style.format) {
    case TagsFormat::Font:
        if (blanks)
            return WriteUnicodeIn<HtmlBlanksMarkup<FontMarkup>>(lines, w, corners, style, sink);
        return WriteUnicodeIn<FontMarkup>(lines, w, corners, style, sink);
    case TagsFormat::Span:
        if (blanks)
            return WriteUnicodeIn<HtmlBlanksMarkup<SpanMarkup>>(lines, w, corners, style, sink);
        return WriteUnicodeIn<SpanMarkup>(lines, w, corners, style, sink);
    case TagsFormat::BBCode:
        if (blanks)
            return WriteUnicodeIn<Utf8BlanksBBCodeMarkup>(lines, w, corners, style, sink);
        return WriteUnicodeIn<BBCodeMarkup>(lines, w, corners, style, sink);
    case TagsFormat::Ansi:
        if (style.ansiColours == AnsiColours::Palette256)
            return WriteUnicodeIn<Ansi256Markup>(lines, w, corners, style, sink);
        return WriteUnicodeIn<AnsiMarkup>(lines, w, corners, style, sink);
    }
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
    if (style.keepBlanks && style.format != TagsFormat::Ansi) {
        // Tabs become blanks at the columns of the clusters before them; the
        // longest line is measured anew.
        const ExpandedLines expanded(lines, [](std::string_view line) { return ExpandUnicodeTabs<kTabStop>(line); });
        if (expanded.Changed()) {
            const std::span<const std::string_view> views = expanded.Views();
            return WriteUnicodeAs(views, MeasureUnicodeLines(views).width, corners, style, sink);
        }
    }
    WriteUnicodeAs(lines, measure ? measure->width : MeasureUnicodeLines(lines).width, corners, style, sink);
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
