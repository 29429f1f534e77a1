/*
 * Answers the program's questions from queues that a test fills beforehand, and keeps a record of
 * what was asked. The methods that ask for an answer share one path: fill a Record from the
 * arguments, take the front of the queue for that kind, mark the record unexpected if a needed
 * answer is absent, then append it. Progress has no queue: it is recorded as it begins and its
 * steps gather in a list. Tests queue first, run the program, and then read the records.
 */
#include "support/scripted_prompts.h"

std::vector<CScriptedPrompts::Record> CScriptedPrompts::RecordsOf(Kind k) const
{
    std::vector<Record> out;
    for (const Record& r : m_records)
        if (r.kind == k)
            out.push_back(r);
    return out;
}

bool CScriptedPrompts::AnyUnexpected() const
{
    for (const Record& r : m_records)
        if (r.unexpected)
            return true;
    return false;
}

bool CScriptedPrompts::AllAnswersUsed() const
{
    return m_messages.empty() && m_colors.empty() && m_fonts.empty() && m_openFiles.empty() && m_saveFiles.empty();
}

MsgAnswer CScriptedPrompts::MessageBox(
    QWidget*, const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons)
{
    Record r;
    r.kind = Kind::Message;
    r.text = text;
    r.caption = caption;
    r.icon = icon;
    r.buttons = buttons;
    // A message with only an OK button may go unanswered without being marked unexpected. It still
    // takes a queued answer if there is one, so answers must be queued in the order of the
    // messages, OK ones counted.
    MsgAnswer a = NoAnswer(buttons);
    if (!m_messages.empty()) {
        a = m_messages.front();
        m_messages.pop_front();
    } else if (buttons != MsgButtons::Ok) {
        r.unexpected = true;
    }
    m_records.push_back(r);
    return a;
}

std::optional<COLORREF> CScriptedPrompts::ChooseColor(QWidget*, COLORREF initial)
{
    Record r;
    r.kind = Kind::Color;
    r.initialColor = initial;
    std::optional<COLORREF> a;
    if (!m_colors.empty()) {
        // The answer leaves the queue before its action runs, so the action can queue colours
        // without disturbing this one. The record is appended afterwards: a question asked from
        // inside the action is recorded ahead of this one.
        ColorAnswer c = std::move(m_colors.front());
        m_colors.pop_front();
        if (c.whileOpen)
            c.whileOpen(*this);
        a = c.color;
    } else {
        r.unexpected = true;
    }
    m_records.push_back(r);
    return a;
}

std::optional<LOGFONT> CScriptedPrompts::ChooseFont(QWidget*, const LOGFONT& initial)
{
    Record r;
    r.kind = Kind::Font;
    r.initialFont = initial;
    std::optional<LOGFONT> a;
    if (!m_fonts.empty()) {
        a = m_fonts.front()(initial);
        m_fonts.pop_front();
    } else {
        r.unexpected = true;
    }
    m_records.push_back(r);
    return a;
}

namespace {
// Tells two kinds of nothing apart: an empty queue sets the flag, while a queued nullopt is a
// planned cancel and leaves the flag as it was.
std::optional<QString> Take(std::deque<std::optional<QString>>& q, bool& unexpected)
{
    if (q.empty()) {
        unexpected = true;
        return std::nullopt;
    }
    bool cancelled = !q.front().has_value();
    QString path = cancelled ? QString() : *q.front();
    q.pop_front();
    if (cancelled)
        return std::nullopt;
    return path;
}
} // namespace

std::optional<QString> CScriptedPrompts::ChooseOpenFile(QWidget*, const FileChooserOptions& options)
{
    Record r;
    r.kind = Kind::OpenFile;
    r.options = options;
    std::optional<QString> a = Take(m_openFiles, r.unexpected);
    m_records.push_back(r);
    return a;
}

std::optional<QString> CScriptedPrompts::ChooseSaveFile(QWidget*, const FileChooserOptions& options)
{
    Record r;
    r.kind = Kind::SaveFile;
    r.options = options;
    std::optional<QString> a = Take(m_saveFiles, r.unexpected);
    m_records.push_back(r);
    return a;
}

namespace {

class CRecordedProgress : public CProgress
{
public:
    CRecordedProgress(QWidget* owner, std::vector<CScriptedPrompts::ProgressStep>& steps,
        const std::function<void(CProgress&)>& action)
        : CProgress(owner), m_steps(steps), m_action(action)
    { }

protected:
    void OnStep(qint64 done, qint64 total) override
    {
        // Stored before the action runs, so an action that reads ProgressSteps() finds the current
        // step last.
        m_steps.push_back({done, total});
        if (m_action)
            m_action(*this);
    }

private:
    // Refers to the prompts' own list, so the prompts must outlive the progress. The action is a
    // copy: setting another one affects only progress begun later.
    std::vector<CScriptedPrompts::ProgressStep>& m_steps;
    std::function<void(CProgress&)> m_action;
};

} // namespace

std::unique_ptr<CProgress> CScriptedPrompts::BeginProgress(QWidget* owner, const QString& text, const QString& caption)
{
    Record r;
    r.kind = Kind::Progress;
    r.text = text;
    r.caption = caption;
    m_records.push_back(r);
    return std::make_unique<CRecordedProgress>(owner, m_progressSteps, m_progressAction);
}
