#include "core_gradient/tags_writer.h"
#include "core_text/utf8_text.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

// Colours the input's lines (split at LF) with every character kept, in
// every format: the output is always valid UTF-8, the measure tells valid
// input as the strict reader does, the ANSI output holds no control but
// its own colour sequences, TABs and line ends, and with raw controls and
// one colour merged into one piece per line it is each valid line's own
// bytes.
namespace {

// Whether the controls of an ANSI output are its own: ESC only to begin a
// colour sequence ("ESC[" digits and ";" up to "m"), and no other C0
// control but TAB and LF, no DEL and no C1 control.
bool OnlyOwnControls(std::string_view out)
{
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b == 0x1b) {
            if (i + 1 >= out.size() || out[i + 1] != '[')
                return false;
            std::size_t end = i + 2;
            while (end < out.size() && (std::isdigit(static_cast<unsigned char>(out[end])) || out[end] == ';'))
                ++end;
            if (end >= out.size() || out[end] != 'm')
                return false;
            i = end;
        } else if ((b < 0x20 && b != '\t' && b != '\n') || b == 0x7f
            || (b == 0xc2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) < 0xa0)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    for (std::size_t from = 0;;) {
        const std::size_t lf = text.find('\n', from);
        lines.push_back(text.substr(from, lf == text.npos ? text.npos : lf - from));
        if (lf == text.npos)
            break;
        from = lf + 1;
    }
    const bool valid = !FindInvalidUtf8(text).has_value();
    const UnicodeMeasure measure = MeasureUnicodeLines(lines);
    if (measure.valid != valid || (measure.width == 0) != (text.size() == lines.size() - 1))
        std::abort();
    const std::array<COLORREF, 4> corners = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9)};
    for (TagsFormat format : {TagsFormat::Font, TagsFormat::Span, TagsFormat::BBCode, TagsFormat::Ansi})
        for (bool merge : {false, true}) {
            std::string out;
            StringSink sink(out);
            WriteUnicodeTagsText(lines, corners, {format, merge}, sink);
            if (FindInvalidUtf8(out))
                std::abort();
            if (format == TagsFormat::Ansi && !OnlyOwnControls(out))
                std::abort();
        }
    if (valid && measure.width != 0) {
        std::string out;
        StringSink sink(out);
        const std::array<COLORREF, 4> one = {RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3)};
        TagsStyle raw = {TagsFormat::Ansi, true};
        raw.controls = ControlChars::Raw;
        WriteUnicodeTagsText(lines, one, raw, sink);
        std::string expected;
        for (std::string_view line : lines) {
            if (!line.empty())
                expected += "\x1b[38;2;1;2;3m" + std::string(line);
            expected += "\x1b[0m\n";
        }
        if (out != expected)
            std::abort();
    }
    return 0;
}
