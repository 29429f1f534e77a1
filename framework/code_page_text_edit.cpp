#include "framework/code_page_text_edit.h"

#include "framework/lone_line_breaks.h"
#include "framework/qt_code_page.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

void CodePageTextEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const QString held = QStringThroughCp932(text);
    if (held == text) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent fitted(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
        event->nativeVirtualKey(), event->nativeModifiers(), held, event->isAutoRepeat(), quint16(event->count()),
        event->device());
    QPlainTextEdit::keyPressEvent(&fitted);
    event->setAccepted(fitted.isAccepted());
}

void CodePageTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const QString held = QStringThroughCp932(commit);
    if (held == commit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    fitted.setCommitString(held, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitted);
    event->setAccepted(fitted.isAccepted());
}

void CodePageTextEdit::insertFromMimeData(const QMimeData* source)
{
    // The editor takes only the text of what is pasted or dropped.
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    if (source->hasFormat(QString::fromLatin1(kEditTextFormat))) {
        // From an edit like this one: its marks of lone CR and LF bytes stay
        // what they are; the rest goes through the code page all the same.
        plain.setText(ThroughCp932KeepingMarks(QString::fromUtf8(source->data(QString::fromLatin1(kEditTextFormat)))));
    } else {
        // From elsewhere: CR LF, CR and LF are line breaks, and a mark is a
        // character that the code page lacks, like any other.
        plain.setText(QStringThroughCp932(source->text()));
    }
    QPlainTextEdit::insertFromMimeData(&plain);
}

QMimeData* CodePageTextEdit::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    const QString text = textCursor().selection().toPlainText();
    data->setText(text);
    data->setData(QString::fromLatin1(kEditTextFormat), text.toUtf8());
    return data;
}
