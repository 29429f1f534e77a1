#include "workspace/preview_writer.h"

#include "core_gradient/tags_text.h"
#include "framework/qt_code_page.h"

#include <QMetaObject>
#include <cerrno>
#include <new>
#include <unistd.h>

namespace {

std::vector<std::string> LinesOf(const QString& text)
{
    std::vector<std::string> lines;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(QChar::ParagraphSeparator, start);
        lines.push_back(Cp932FromQString(text.mid(start, end < 0 ? -1 : end - start)));
        if (end < 0)
            return lines;
        start = end + 1;
    }
}

// Indexes the page's lines as they are written.
class LineIndexSink final : public ByteSink
{
public:
    explicit LineIndexSink(CTextLineIndex& index) : m_index(index) {}

    using ByteSink::Write;
    void Write(const char* data, std::size_t size) override { m_index.Add(data, size); }

private:
    CTextLineIndex& m_index;
};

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
        auto index = std::make_shared<CTextLineIndex>();
        LineIndexSink indexer(*index);
        const PreviewWriteResult result = WritePreviewFile(job.path, job.background, job.font, job.lines,
                                                           job.corners, job.logPixelsY, &indexer);
        if (result.status != PreviewWriteResult::Status::Written)
            index.reset();
        return {result, false, std::move(index)};
    } catch (const std::bad_alloc&) {
        return {{PreviewWriteResult::Status::Failed, ENOMEM}, false, nullptr};
    }
}

} // namespace

CPreviewWriter::CPreviewWriter(QObject* parent)
    : QObject(parent)
{
}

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
        QMetaObject::invokeMethod(this, [this, outcome] { OnWorkerDone(outcome); }, Qt::QueuedConnection);
    });
}

void CPreviewWriter::OnWorkerDone(Outcome outcome)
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
