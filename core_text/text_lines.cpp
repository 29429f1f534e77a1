#include "core_text/text_lines.h"

#include <algorithm>

namespace {

// The lines of the edit: the runs between CR LF pairs. A CR or an LF that
// is not part of a pair is a character of its line.
template <class Line>
std::vector<Line> SplitAtCrLf(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t crlf = text.find("\r\n", from);
        if (crlf == std::string_view::npos) {
            lines.emplace_back(text.substr(from));
            return lines;
        }
        lines.emplace_back(text.substr(from, crlf - from));
        from = crlf + 2;
    }
}

// The lines of a text file: lines end at LF or CR LF; a lone CR is a
// character of its line.
template <class Line>
std::vector<Line> SplitAtLf(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t from = 0;
    for (;;) {
        std::size_t lf = text.find('\n', from);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::size_t stop = end;
        if (lf != std::string_view::npos && stop > from && text[stop - 1] == '\r')
            --stop;
        lines.emplace_back(text.substr(from, stop - from));
        if (lf == std::string_view::npos)
            return lines;
        from = lf + 1;
    }
}

} // namespace

std::vector<std::string> SplitLines(std::string_view text) { return SplitAtCrLf<std::string>(text); }

std::vector<std::string_view> SplitLineViews(std::string_view text) { return SplitAtCrLf<std::string_view>(text); }

std::vector<std::string_view> SplitTextFileLines(std::string_view text)
{
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
        if (text.ends_with('\r'))
            text.remove_suffix(1);
    }
    return SplitAtLf<std::string_view>(text);
}

std::string JoinLines(const std::vector<std::string_view>& lines)
{
    std::size_t size = 0;
    for (std::string_view line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

std::string_view EditText(std::string_view text) { return text.substr(0, text.find('\0')); }

std::optional<std::size_t> ZeroByteLine(std::string_view bytes)
{
    const std::size_t zero = bytes.find('\0');
    if (zero == std::string_view::npos)
        return std::nullopt;
    const std::string_view before = bytes.substr(0, zero);
    return std::size_t(std::count(before.begin(), before.end(), '\n')) + 1;
}

std::string_view WithoutUtf8ByteOrderMark(std::string_view text)
{
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    return text;
}
