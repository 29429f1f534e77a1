#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QtGlobal>

// Long work on the window's own thread, done in steps. Between steps the
// event loop runs, so the window goes on painting, while the work holds the
// window: the user's input to it (keys, shortcuts, mouse, wheel, drops,
// input methods) is dropped, but for Escape, which cancels the work; closing
// it cancels the work and closes it once the work has ended. What shows the progress is the subclass's.
class CProgress : public QObject
{
    Q_OBJECT
public:
    // owner: the window the work holds; none holds no window.
    explicit CProgress(QWidget* owner);
    // The window released; a close asked for during the work is made again.
    ~CProgress() override;
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    void SetRange(qint64 total);
    qint64 Total() const { return m_total; }
    // The work done so far, shown; then the pending events run. False once
    // the work is cancelled.
    bool Step(qint64 done);
    void Cancel() { m_cancelled = true; }
    bool IsCancelled() const { return m_cancelled; }

protected:
    virtual void OnStep(qint64 done, qint64 total) = 0;
    QWidget* Owner() const { return m_owner.data(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsOwnersInput(QObject* watched, QEvent* event) const;

    QPointer<QWidget> m_owner;
    qint64 m_total = 0;
    bool m_cancelled = false;
    bool m_closeRequested = false;
    bool m_stepping = false;
};
