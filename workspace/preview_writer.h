#pragma once

#include "core_base/win_types.h"
#include "core_gradient/preview_page.h"

#include <QObject>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Who writes the preview page when: a small page at once, on the caller's
// thread; a large one on a thread of its own, so that the window goes on
// answering. Writes never overlap: a page asked for while one is being
// written is written after it (only the latest one waiting is kept), and
// whatever must read the file waits, through WhenWritten, until the last
// page asked for is complete.
class CPreviewWriter : public QObject
{
    Q_OBJECT
public:
    // What the page is made of, gathered on the caller's thread.
    struct Job
    {
        std::string path;
        COLORREF background = 0;
        LOGFONT font{};
        std::vector<std::string> lines;
        std::array<COLORREF, 4> corners{};
        int logPixelsY = 96;
    };

    // A page of tags up to this size is written at once.
    static constexpr std::size_t kInlineBytes = 4 << 20;

    explicit CPreviewWriter(QObject* parent = nullptr);
    // Waits for a page being written; one still waiting is dropped.
    ~CPreviewWriter() override;

    // The result when the page was written at once; nothing when it is
    // being written, or waits, in the background (Finished reports it).
    std::optional<PreviewWriteResult> Write(Job job);

    bool IsWriting() const { return m_worker.joinable(); }
    // Runs action now when no page is being written, otherwise once the
    // last one asked for is complete (actions in the order given).
    void WhenWritten(std::function<void()> action);
    // Waits for the page being written; a page still waiting and the
    // actions waiting for it are dropped (the file is about to go).
    void Finish();

signals:
    // A page written in the background; `idle` when none follows it.
    void Finished(PreviewWriteResult result, bool idle);

private:
    void Start(Job job);
    void OnWorkerDone(PreviewWriteResult result);

    std::thread m_worker;
    std::unique_ptr<Job> m_next;
    std::vector<std::function<void()>> m_waiting;
};
