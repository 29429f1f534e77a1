#pragma once

#include "framework/progress.h"
#include "framework/prompts.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Prompts for tests: each question takes the next queued answer of its kind
// and is recorded. A question without a queued answer is recorded as
// unexpected and answered as if cancelled.
class CScriptedPrompts : public CPrompts
{
public:
    enum class Kind { Message, Color, Font, OpenFile, SaveFile, Progress };

    struct Record
    {
        Kind kind = Kind::Message;
        QString text; // message or progress text
        QString caption; // message or progress caption
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        COLORREF initialColor = 0;
        LOGFONT initialFont;
        FileChooserOptions options;
        bool unexpected = false;
    };

    void QueueMessageAnswer(MsgAnswer a) { m_messages.push_back(a); }
    // nothing means cancel. The optional action runs while the chooser is
    // "open", for instance to change the custom colours.
    void QueueColor(std::optional<COLORREF> c, std::function<void(CPrompts&)> whileOpen = {})
    {
        m_colors.push_back({c, std::move(whileOpen)});
    }
    void QueueFont(std::optional<LOGFONT> f)
    {
        m_fonts.push_back([f](const LOGFONT&) { return f; });
    }
    // The answer made from the font the chooser opens with, as a user's
    // actions in the chooser make it.
    void QueueFont(std::function<std::optional<LOGFONT>(const LOGFONT& initial)> answer)
    {
        m_fonts.push_back(std::move(answer));
    }
    void QueueOpenFile(std::optional<QString> p) { m_openFiles.push_back(p); }
    void QueueSaveFile(std::optional<QString> p) { m_saveFiles.push_back(p); }

    // Each step of a progress begun, as (done, total), across all of them;
    // the action runs at each step, before its events, as if the user acted
    // while the work goes on.
    struct ProgressStep
    {
        qint64 done = 0;
        qint64 total = 0;
    };
    void SetProgressAction(std::function<void(CProgress&)> action) { m_progressAction = std::move(action); }
    const std::vector<ProgressStep>& ProgressSteps() const { return m_progressSteps; }

    const std::vector<Record>& Records() const { return m_records; }
    std::vector<Record> RecordsOf(Kind k) const;
    void ClearRecords() { m_records.clear(); }
    bool AnyUnexpected() const;
    bool AllAnswersUsed() const;

    MsgAnswer MessageBox(
        QWidget* owner, const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons) override;
    std::optional<COLORREF> ChooseColor(QWidget* owner, COLORREF initial) override;
    std::optional<LOGFONT> ChooseFont(QWidget* owner, const LOGFONT& initial) override;
    std::optional<QString> ChooseOpenFile(QWidget* owner, const FileChooserOptions& options) override;
    std::optional<QString> ChooseSaveFile(QWidget* owner, const FileChooserOptions& options) override;
    std::unique_ptr<CProgress> BeginProgress(QWidget* owner, const QString& text, const QString& caption) override;

private:
    struct ColorAnswer
    {
        std::optional<COLORREF> color;
        std::function<void(CPrompts&)> whileOpen;
    };
    std::deque<MsgAnswer> m_messages;
    std::deque<ColorAnswer> m_colors;
    std::deque<std::function<std::optional<LOGFONT>(const LOGFONT&)>> m_fonts;
    std::deque<std::optional<QString>> m_openFiles;
    std::deque<std::optional<QString>> m_saveFiles;
    std::vector<Record> m_records;
    std::function<void(CProgress&)> m_progressAction;
    std::vector<ProgressStep> m_progressSteps;
};
