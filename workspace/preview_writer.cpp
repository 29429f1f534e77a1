#include "workspace/preview_writer.h"

#include "core_gradient/tags_text.h"

#include <QMetaObject>
#include <cerrno>
#include <new>

namespace {

// A page that there is no memory for fails with ENOMEM; the page written
// before stays.
PreviewWriteResult WriteJob(CPreviewWriter::Job& job)
{
    try {
        const std::string tags = BuildTagsText(job.lines, job.corners);
        // The lines are not needed once their tags are made.
        std::vector<std::string>().swap(job.lines);
        return WritePreviewFile(job.path, job.background, job.font, tags, job.logPixelsY);
    } catch (const std::bad_alloc&) {
        return {PreviewWriteResult::Status::Failed, ENOMEM};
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

std::optional<PreviewWriteResult> CPreviewWriter::Write(Job job)
{
    if (IsWriting()) {
        m_next = std::make_unique<Job>(std::move(job));
        return std::nullopt;
    }
    if (TagsTextSize(job.lines) <= kInlineBytes)
        return WriteJob(job);
    Start(std::move(job));
    return std::nullopt;
}

void CPreviewWriter::Start(Job job)
{
    m_worker = std::thread([this, job = std::move(job)]() mutable {
        const PreviewWriteResult result = WriteJob(job);
        // Back on the owner's thread; the owner joins before it goes away.
        QMetaObject::invokeMethod(this, [this, result] { OnWorkerDone(result); }, Qt::QueuedConnection);
    });
}

void CPreviewWriter::OnWorkerDone(PreviewWriteResult result)
{
    if (!m_worker.joinable())
        return;
    m_worker.join();
    if (m_next) {
        std::unique_ptr<Job> next = std::move(m_next);
        Start(std::move(*next));
        emit Finished(result, false);
        return;
    }
    emit Finished(result, true);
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
