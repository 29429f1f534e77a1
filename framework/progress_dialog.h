#pragma once

#include "framework/progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;

// The progress of work in a window-modal dialog with its text and a cancel
// button. The dialog shows only once the work has taken kShowAfterMs, so
// that short work shows nothing.
class ProgressDialog : public CProgress
{
    Q_OBJECT
public:
    static constexpr qint64 kShowAfterMs = 1000;

    ProgressDialog(QWidget* owner, const QString& text, const QString& caption);
    ~ProgressDialog() override;

protected:
    void OnStep(qint64 done, qint64 total) override;

private:
    QString m_text;
    QString m_caption;
    QElapsedTimer m_started;
    // A child of the owner, which may go first.
    QPointer<QProgressDialog> m_dialog;
};
