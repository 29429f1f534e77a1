#include "workspace/preview_writer.h"

#include "core_gradient/tags_text.h"
#include "framework/edit_lines.h"

#include <QMetaObject>

#include <cerrno>
#include <new>
#include <utility>

namespace {

// A page that there is no memory for fails with ENOMEM; the page written
// before stays.
PreviewWriter::Outcome WriteJob(PreviewWriter::Job& job)
{
    try {
        // An empty edit gives no lines, and so no tags.
        const std::vector<std::string> lines = job.text.isEmpty() ? std::vector<std::string>() : EditLinesOf(job.text);
        job.text = QString();
        if (TagsTextSize(lines) > job.maxTagsBytes) {
            // No page, and no earlier one left to be shown in its place.
            if (job.claim)
                job.claim->RemoveOwnFile();
            return {{}, true, nullptr};
        }
        // The page's lines are indexed as it is written.
        auto index = std::make_shared<TextLineIndex>();
        const PreviewWriteResult result
            = WritePreviewFile(job.path, job.background, job.font, lines, job.corners, job.logPixelsY, index.get());
        if (result.status != PreviewWriteResult::Status::Written)
            index.reset();
        else if (job.claim && result.identity)
            job.claim->NoteWritten(*result.identity);
        return {result, false, std::move(index)};
    } catch (const std::bad_alloc&) {
        return {{PreviewWriteResult::Status::Failed, ENOMEM, std::nullopt}, false, nullptr};
    }
}

} // namespace

PreviewWriter::PreviewWriter(QObject* parent) : QObject(parent) { }

PreviewWriter::~PreviewWriter()
{
    m_next.reset();
    if (m_worker.joinable())
        m_worker.join();
}

std::optional<PreviewWriter::Outcome> PreviewWriter::Write(Job job)
{
    if (IsWriting()) {
        m_next = std::make_unique<Job>(std::move(job));
        return std::nullopt;
    }
    if (job.text.size() <= kInlineUnits)
        return WriteJob(job);
    Start(std::move(job));
    return std::nullopt;
}

void PreviewWriter::Start(Job job)
{
    m_worker = std::thread([this, job = std::move(job)]() mutable {
        const Outcome outcome = WriteJob(job);
        // Back on the owner's thread; the owner joins before it goes away.
        QMetaObject::invokeMethod(
            this, [this, outcome] { OnWorkerDone(outcome); }, Qt::QueuedConnection);
    });
}

void PreviewWriter::OnWorkerDone(const Outcome& outcome)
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

void PreviewWriter::WhenWritten(std::function<void()> action)
{
    if (!IsWriting()) {
        action();
        return;
    }
    m_waiting.push_back(std::move(action));
}

void PreviewWriter::Finish()
{
    m_next.reset();
    m_waiting.clear();
    // The worker's report, still queued, then finds nothing to join.
    if (m_worker.joinable())
        m_worker.join();
}
