#include "framework/edit_lines.h"

#include "framework/lone_line_breaks.h"

#include <QStringView>

#include <algorithm>
#include <future>
#include <iterator>
#include <thread>

namespace {

// The blocks of text[from, to), where `to` ends the text or follows a
// separator, appended to lines.
void AppendLinesOf(QStringView text, qsizetype from, qsizetype to, std::vector<std::string>& lines)
{
    const std::u16string_view units(text.utf16(), std::size_t(text.size()));
    qsizetype start = from;
    while (true) {
        const qsizetype end = text.indexOf(QChar::ParagraphSeparator, start);
        if (end < 0 || end >= to) {
            // The text's last block: every other part ends after a separator.
            lines.push_back(Cp932FromEditLine(units.substr(std::size_t(start), std::size_t(to - start))));
            return;
        }
        lines.push_back(Cp932FromEditLine(units.substr(std::size_t(start), std::size_t(end - start))));
        start = end + 1;
        if (start == to && to != text.size())
            return;
    }
}

// A large text is converted in parts, each part ending after a separator;
// the lines come out as one pass makes them.
} // namespace

std::vector<std::string> EditLinesOf(const QString& text)
{
    constexpr qsizetype kPartUnits = qsizetype(256) << 10;
    const qsizetype n = text.size();
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    const qsizetype parts = std::min<qsizetype>(threads, n / kPartUnits + 1);
    std::vector<qsizetype> bounds{0};
    for (qsizetype k = 1; k < parts; ++k) {
        const qsizetype separator = text.indexOf(QChar::ParagraphSeparator, std::max(bounds.back(), n / parts * k));
        if (separator < 0 || separator + 1 == n)
            break;
        bounds.push_back(separator + 1);
    }
    bounds.push_back(n);
    // The threads only read, through a view (a QString's own accessors may
    // touch its data).
    const QStringView all(text);
    std::vector<std::vector<std::string>> lines(bounds.size() - 1);
    std::vector<std::future<void>> rest;
    for (std::size_t k = 1; k + 1 < bounds.size(); ++k)
        rest.push_back(
            std::async(std::launch::async, [&, k] { AppendLinesOf(all, bounds[k], bounds[k + 1], lines[k]); }));
    AppendLinesOf(all, bounds[0], bounds[1], lines[0]);
    for (auto& part : rest)
        part.get();
    std::size_t total = 0;
    for (const auto& part : lines)
        total += part.size();
    lines[0].reserve(total);
    for (std::size_t k = 1; k < lines.size(); ++k)
        std::move(lines[k].begin(), lines[k].end(), std::back_inserter(lines[0]));
    return std::move(lines[0]);
}
