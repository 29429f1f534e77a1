#include "core_gradient/tags_writer.h"

#include "core_gradient/tab_expansion.h"
#include "core_gradient/tags_generator.h"
#include "core_gradient/unicode_tags_generator.h"
#include "core_text/utf8_sink.h"

using namespace tags_detail;

namespace {

// Calls write.template operator()<Markup>() with the markup of the HTML
// format Html under the style.
template <class Html, class Write>
void WithHtmlMarkup(const TagsStyle& style, Write& write)
{
    if (style.markdown) {
        if (style.keepBlanks)
            return write.template operator()<MarkdownMarkup<HtmlBlanksMarkup<Html>, kMarkdownBlankClass>>();
        return write.template operator()<MarkdownMarkup<Html, kMarkdownClass>>();
    }
    if (style.keepBlanks)
        return write.template operator()<HtmlBlanksMarkup<Html>>();
    return write.template operator()<Html>();
}

// Calls write.template operator()<Markup>() with the markup of the style;
// Utf8Blanks: BBCode's blanks can be kept as U+00A0.
template <bool Utf8Blanks, class Write>
void WithMarkup(const TagsStyle& style, Write&& write)
{
    const bool raw = style.controls == ControlChars::Raw;
    switch (style.format) {
    case TagsFormat::Font: return WithHtmlMarkup<FontMarkup>(style, write);
    case TagsFormat::Span: return WithHtmlMarkup<SpanMarkup>(style, write);
    case TagsFormat::BBCode:
        // CP932 has no no-break space: its blanks stay blanks.
        if (style.keepBlanks && Utf8Blanks)
            return write.template operator()<Utf8BlanksBBCodeMarkup>();
        return write.template operator()<BBCodeMarkup>();
    case TagsFormat::Ansi:
        if (style.ansiColors == AnsiColors::Palette256) {
            if (raw)
                return write.template operator()<Ansi256Markup>();
            return write.template operator()<StandInsMarkup<Ansi256Markup>>();
        }
        if (raw)
            return write.template operator()<AnsiMarkup>();
        return write.template operator()<StandInsMarkup<AnsiMarkup>>();
    }
}

// Calls generate.template operator()<Markup, Merge, Blend>() with the
// markup, the merging and the blend of the style: the one place that
// chooses a generator's template arguments, for both generators.
template <bool Utf8Blanks, class Generate>
void WithStyle(const TagsStyle& style, Generate&& generate)
{
    WithMarkup<Utf8Blanks>(style, [&]<class Markup>() {
        if (style.blend == GradientBlend::Oklab) {
            if (style.merge)
                generate.template operator()<Markup, true, OklabBlend>();
            else
                generate.template operator()<Markup, false, OklabBlend>();
        } else if (style.merge) {
            generate.template operator()<Markup, true, RgbBlend>();
        } else {
            generate.template operator()<Markup, false, RgbBlend>();
        }
    });
}

template <bool Utf8, class Lines>
void WriteAs(const Lines& lines, const std::array<COLORREF, 4>& corners, const TagsStyle& style, ByteSink& sink,
    const Cp932Utf8Chars* chars)
{
    auto flush = [&sink](const char* data, std::size_t size) { sink.Write(data, size); };
    WithStyle<Utf8>(style, [&]<class Markup, bool Merge, class Blend>() {
        GenerateTags<Markup, Merge, Utf8, Blend>(lines, corners, flush, chars);
    });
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

void WriteUnicodeAs(std::span<const std::string_view> lines, std::size_t width, const std::array<COLORREF, 4>& corners,
    const TagsStyle& style, ByteSink& sink)
{
    auto flush = [&sink](const char* data, std::size_t size) { sink.Write(data, size); };
    WithStyle<true>(style, [&]<class Markup, bool Merge, class Blend>() {
        GenerateUnicodeTags<Markup, Merge, Blend>(lines, width, corners, flush);
    });
}

} // namespace

UnicodeMeasure MeasureUnicodeLines(std::span<const std::string_view> lines)
{
    const auto [width, valid] = MeasureClusterLines(lines);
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
