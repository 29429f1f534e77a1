#include "framework/lone_line_breaks.h"

#include "core_text/code_page.h"
#include "framework/qt_code_page.h"

#include <cstring>

QString EditTextFromCp932(std::string_view cp932)
{
    // CR and LF decode to themselves, one unit each, so the breaks and the
    // marks are put in place in the decoded text: it only gets shorter.
    QString text = QStringFromCp932(cp932);
    QChar* const data = text.data();
    const qsizetype n = text.size();
    qsizetype w = 0;
    for (qsizetype r = 0; r < n; ++r) {
        const char16_t c = data[r].unicode();
        if (c == u'\r') {
            if (r + 1 < n && data[r + 1].unicode() == u'\n') {
                data[w++] = QLatin1Char('\n');
                ++r;
            } else {
                data[w++] = QChar(kLoneCrMark);
            }
        } else if (c == u'\n') {
            data[w++] = QChar(kLoneLfMark);
        } else {
            data[w++] = data[r];
        }
    }
    text.truncate(w);
    return text;
}

std::string Cp932FromEditLine(std::u16string_view line)
{
    std::string out = Cp932FromUtf16(line);
    // A mark converts to "?" as every character the code page lacks does;
    // a line with no "?" has none.
    if (out.empty() || !std::memchr(out.data(), '?', out.size()))
        return out;
    if (line.find_first_of(u"\u240D\u240A") == std::u16string_view::npos)
        return out;
    std::string bytes;
    bytes.reserve(out.size());
    std::size_t from = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != kLoneCrMark && line[i] != kLoneLfMark)
            continue;
        AppendCp932FromUtf16(bytes, line.substr(from, i - from), true);
        bytes += line[i] == kLoneCrMark ? '\r' : '\n';
        from = i + 1;
    }
    AppendCp932FromUtf16(bytes, line.substr(from), true);
    return bytes;
}

std::string Cp932FromEditLine(QStringView line)
{
    return Cp932FromEditLine(std::u16string_view(line.utf16(), std::size_t(line.size())));
}

QString ThroughCp932KeepingMarks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QChar(kLoneCrMark) && text[i] != QChar(kLoneLfMark))
            continue;
        out += QStringThroughCp932(text.mid(from, i - from));
        if (i < text.size())
            out += text[i];
        from = i + 1;
    }
    return out;
}
