#include "core_gradient/tags_writer.h"
#include "core_unicode/utf8_text.h"

#include <cstdlib>
#include <string>
#include <vector>

// Colours the input's lines (split at LF) with every character kept, in
// every format: the output is always valid UTF-8, the measure tells valid
// input as the strict reader does, and with one colour merged into one
// piece per line the ANSI output is each valid line's own bytes.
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
        }
    if (valid && measure.width != 0) {
        std::string out;
        StringSink sink(out);
        const std::array<COLORREF, 4> one = {RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3)};
        WriteUnicodeTagsText(lines, one, {TagsFormat::Ansi, true}, sink);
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
