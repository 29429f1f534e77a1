#include "framework/progress_dialog.h"

#include "framework/framework_strings.h"
#include "framework/qt_prompts.h"

#include <QProgressDialog>

namespace {

// The dialog's bar counts to this; the work's own units may pass an int.
constexpr int kBarMaximum = 1000;

} // namespace

ProgressDialog::ProgressDialog(QWidget* owner, const QString& text, const QString& caption)
    : CProgress(owner), m_text(text), m_caption(caption)
{
    m_started.start();
}

ProgressDialog::~ProgressDialog() { delete m_dialog.data(); }

void ProgressDialog::OnStep(qint64 done, qint64 total)
{
    if (!m_dialog) {
        if (m_started.elapsed() < kShowAfterMs)
            return;
        m_dialog = new QProgressDialog(m_text, QString::fromUtf8(framework_strings::kCancel), 0, kBarMaximum, Owner());
        m_dialog->setWindowTitle(m_caption);
        // The dialog sizes itself to its text; a dialog narrower than its
        // caption would have the caption cut.
        m_dialog->setMinimumWidth(TitleBarWidthFor(m_caption));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->setMinimumDuration(0);
        connect(m_dialog.data(), &QProgressDialog::canceled, this, [this] { Cancel(); });
        // Escape in the dialog rejects it, which hides it without a cancel.
        connect(m_dialog.data(), &QDialog::rejected, this, [this] { Cancel(); });
        m_dialog->show();
    }
    const int value = total > 0 ? int(qBound<qint64>(0, done, total) * kBarMaximum / total) : 0;
    m_dialog->setValue(value);
}
