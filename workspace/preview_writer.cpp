#include "workspace/preview_writer.h"

#include "core_base/code_page.h"
#include "core_gradient/tags_text.h"
#include "framework/lone_line_breaks.h"

#include <QMetaObject>
#include <QStringView>

#include <algorithm>
#include <cerrno>
#include <future>
#include <iterator>
#include <new>
#include <unistd.h>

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

// A large text is converted in parts on threads of their own, each part
// ending after a separator; the lines come out as one pass makes them.
std::vector<std::string> LinesOf(const QString& text)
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

// A page that there is no memory for fails with ENOMEM; the page written
// before stays.
CPreviewWriter::Outcome WriteJob(CPreviewWriter::Job& job)
{
    try {
        if (job.lines.empty() && !job.text.isEmpty()) {
            job.lines = LinesOf(job.text);
            job.text = QString();
        }
        if (TagsTextSize(job.lines) > job.maxTagsBytes) {
            // No page, and no earlier one left to be shown in its place.
            ::unlink(job.path.c_str());
            return {{}, true, nullptr};
        }
        // The page's lines are indexed as it is written.
        auto index = std::make_shared<CTextLineIndex>();
        const PreviewWriteResult result
            = WritePreviewFile(job.path, job.background, job.font, job.lines, job.corners, job.logPixelsY, index.get());
        if (result.status != PreviewWriteResult::Status::Written)
            index.reset();
        return {result, false, std::move(index)};
    } catch (const std::bad_alloc&) {
        return {{PreviewWriteResult::Status::Failed, ENOMEM}, false, nullptr};
    }
}

} // namespace

CPreviewWriter::CPreviewWriter(QObject* parent) : QObject(parent) { }

CPreviewWriter::~CPreviewWriter()
{
    m_next.reset();
    if (m_worker.joinable())
        m_worker.join();
}

std::optional<CPreviewWriter::Outcome> CPreviewWriter::Write(Job job)
{
    if (IsWriting()) {
        m_next = std::make_unique<Job>(std::move(job));
        return std::nullopt;
    }
    const bool small = job.lines.empty() ? job.text.size() <= kInlineUnits : TagsTextSize(job.lines) <= kInlineBytes;
    if (small)
        return WriteJob(job);
    Start(std::move(job));
    return std::nullopt;
}

void CPreviewWriter::Start(Job job)
{
    m_worker = std::thread([this, job = std::move(job)]() mutable {
        const Outcome outcome = WriteJob(job);
        // Back on the owner's thread; the owner joins before it goes away.
        QMetaObject::invokeMethod(
            this, [this, outcome] { OnWorkerDone(outcome); }, Qt::QueuedConnection);
    });
}

void CPreviewWriter::OnWorkerDone(const Outcome& outcome)
{
    if (!m_worker.joinable())
        return;
    m_worker.join();
    if (m_next) {
        std::unique_ptr<Job> next = std::move(m_next);
        Start(std::move(*next));
        emit Finished(outcome, false);
        return;
    }
    emit Finished(outcome, true);
    std::vector<std::function<void()>> actions;
    actions.swap(m_waiting);
    for (auto& action : actions)
        action();
}

void CPreviewWriter::WhenWritten(std::function<void()> action)
{
    if (!IsWriting()) {
        action();
        return;
    }
    m_waiting.push_back(std::move(action));
}

void CPreviewWriter::Finish()
{
    m_next.reset();
    m_waiting.clear();
    // The worker's report, still queued, then finds nothing to join.
    if (m_worker.joinable())
        m_worker.join();
}
