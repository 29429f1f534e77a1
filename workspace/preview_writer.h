#pragma once

#include "core_base/win_types.h"
#include "core_desktop/preview_file.h"
#include "core_desktop/preview_location.h"
#include "core_gradient/page.h"
#include "core_text/text_line_index.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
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
class PreviewWriter : public QObject
{
    Q_OBJECT
public:
    // What the page is made of, taken on the caller's thread: a text edit's
    // raw text, whose lines (EditLinesOf) are made on the writer's thread
    // when the text is large.
    struct Job
    {
        std::string path;
        COLORREF background = 0;
        LOGFONT font{};
        QString text;
        std::array<COLORREF, 4> corners{};
        int logPixelsY = 96;
        // Tags beyond this make no page: the old page is deleted instead.
        std::size_t maxTagsBytes = SIZE_MAX;
        // The copy's hold on the file, told of each page written and asked
        // to delete; it outlives the writer.
        PreviewFileClaim* claim = nullptr;
    };
    struct Outcome
    {
        PreviewWriteResult result;
        bool tooLarge = false;
        // The written page's lines, indexed as it was written; null when no
        // page was written.
        std::shared_ptr<const TextLineIndex> lines;
    };

    // A raw text of up to kInlineUnits is written at once; its tags take
    // some 30 bytes a unit, so its page some kInlineBytes.
    static constexpr std::size_t kInlineBytes = 4 << 20;
    static constexpr qsizetype kInlineUnits = qsizetype(kInlineBytes / 32);

    explicit PreviewWriter(QObject* parent = nullptr);
    // Waits for a page being written; one still waiting is dropped.
    ~PreviewWriter() override;

    // The outcome when the page was written at once; nothing when it is
    // being written, or waits, in the background (Finished reports it).
    std::optional<Outcome> Write(Job job);

    bool IsWriting() const { return m_worker.joinable(); }
    // Runs action now when no page is being written, otherwise once the
    // last one asked for is complete (actions in the order given).
    void WhenWritten(std::function<void()> action);
    // Waits for the page being written; a page still waiting and the
    // actions waiting for it are dropped (the file is about to go).
    void Finish();

signals:
    // A page written in the background; `idle` when none follows it.
    void Finished(const PreviewWriter::Outcome& outcome, bool idle);

private:
    void Start(Job job);
    void OnWorkerDone(const Outcome& outcome);

    std::thread m_worker;
    std::unique_ptr<Job> m_next;
    std::vector<std::function<void()>> m_waiting;
};
