#include "framework/code_page_text_edit.h"

#include "framework/lone_line_breaks.h"
#include "framework/qt_code_page.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// Whether a line made of these pieces is at most bound code-page bytes. A
// UTF-16 unit is at most two bytes and at least half a byte (a character the
// code page lacks is one "?"), so only a line near the bound is converted.
bool LineFits(std::initializer_list<QStringView> pieces, qsizetype bound)
{
    qsizetype units = 0;
    for (QStringView p : pieces)
        units += p.size();
    if (units * 2 <= bound)
        return true;
    if (units > 2 * bound)
        return false;
    qsizetype bytes = 0;
    for (QStringView p : pieces)
        bytes += qsizetype(Cp932FromQString(p.toString()).size());
    return bytes <= bound;
}

// The characters that start a new block where text is inserted; CR LF is
// one break.
bool IsBlockBreak(QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; }

} // namespace

void CodePageTextEdit::setMaxLineBytes(int bytes)
{
    m_maxLineBytes = bytes > 0 ? bytes : 0;
    disconnect(m_watch);
    if (m_maxLineBytes > 0)
        m_watch = connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { checkChangedLines(position, added); });
}

bool CodePageTextEdit::fits(const QTextCursor& range, const QString& inserted) const
{
    if (m_maxLineBytes <= 0)
        return true;
    const qsizetype bound = m_maxLineBytes;
    const QTextBlock first = document()->findBlock(range.selectionStart());
    const QTextBlock last = document()->findBlock(range.selectionEnd());
    const QString firstText = first.text();
    const QString lastText = last.text();
    const QStringView head = QStringView(firstText).left(range.selectionStart() - first.position());
    const QStringView tail = QStringView(lastText).mid(range.selectionEnd() - last.position());
    const QStringView text(inserted);
    qsizetype from = 0;
    bool firstLine = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsBlockBreak(text[i]))
            continue;
        const QStringView piece = text.mid(from, i - from);
        if (!(firstLine ? LineFits({head, piece}, bound) : LineFits({piece}, bound)))
            return false;
        firstLine = false;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    const QStringView rest = text.mid(from);
    return firstLine ? LineFits({head, rest, tail}, bound) : LineFits({rest, tail}, bound);
}

QTextCursor CodePageTextEdit::removedByKey(QKeyEvent* event) const
{
    QTextCursor range = textCursor();
    const bool removes = event == QKeySequence::Cut || event == QKeySequence::Delete || event == QKeySequence::Backspace
        || event->key() == Qt::Key_Backspace || event == QKeySequence::DeleteEndOfWord
        || event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfLine;
    if (!removes)
        return {};
    if (range.hasSelection())
        return range;
    // Without a selection the key removes next to the caret; only what
    // crosses a line break can make a line longer.
    if (event == QKeySequence::Delete || event == QKeySequence::DeleteEndOfWord
        || event == QKeySequence::DeleteEndOfLine)
        range.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    else if (event != QKeySequence::Cut)
        range.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    return range;
}

bool CodePageTextEdit::focusNextPrevChild(bool next)
{
    // Past QPlainTextEdit's own, which keeps the focus in an editable edit.
    if (!next)
        return QAbstractScrollArea::focusNextPrevChild(false); // NOLINT(bugprone-parent-virtual-call)
    return QPlainTextEdit::focusNextPrevChild(next);
}

void CodePageTextEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const QString held = QStringThroughCp932(text);
    if (m_maxLineBytes > 0 && !isReadOnly()) {
        const QTextCursor removed = removedByKey(event);
        const bool inserts = !held.isEmpty() && (held.at(0).isPrint() || held.at(0) == u'\t');
        const bool refused = !removed.isNull() ? !fits(removed, QString())
            : inserts                          ? !fits(textCursor(), held)
                                               : false;
        if (refused) {
            event->accept();
            emit lineTooLong();
            return;
        }
    }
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
    if (!held.isEmpty() && !fits(textCursor(), held)) {
        // The composition ends without its text.
        QInputMethodEvent dropped;
        QPlainTextEdit::inputMethodEvent(&dropped);
        event->accept();
        emit lineTooLong();
        return;
    }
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
    // Checked before it goes in: a long line inserted into a line on screen
    // is laid out at once.
    if (!fits(textCursor(), plain.text())) {
        emit lineTooLong();
        return;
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

void CodePageTextEdit::checkChangedLines(int position, int added)
{
    // What the checks above do not see (a drag moved inside the edit, the
    // context menu's Cut and Delete) is taken back once it is made. Text set
    // by code is set with the history off and is left alone.
    if (m_takingBack || !document()->isUndoRedoEnabled())
        return;
    const QTextBlock end = document()->findBlock(position + added);
    for (QTextBlock b = document()->findBlock(position); b.isValid(); b = b.next()) {
        if (!LineFits({b.text()}, m_maxLineBytes)) {
            m_takingBack = true;
            QMetaObject::invokeMethod(this, &CodePageTextEdit::takeBackChange, Qt::QueuedConnection);
            return;
        }
        if (b == end)
            break;
    }
}

void CodePageTextEdit::takeBackChange()
{
    if (document()->isUndoAvailable()) {
        document()->undo();
        document()->clearUndoRedoStacks(QTextDocument::RedoStack);
    }
    m_takingBack = false;
    emit lineTooLong();
}
