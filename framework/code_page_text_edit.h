#pragma once

#include <QPlainTextEdit>

class QTextCursor;

// The plain-text editor of a multi-line edit control. It holds only what the
// code page can hold, as a code-page edit control does: text that enters it
// (typed, committed by an input method, pasted, dropped) passes through the
// code page first, so a character the code page lacks shows as its best fit
// or "?" at once, and the user sees what will be generated and saved. An
// input method's composition is left alone until it is committed. What it
// puts on the clipboard or into a drag is plain text, and the same text in
// a format of its own: text that comes back in that format keeps the marks
// of lone CR and LF bytes (framework/lone_line_breaks.h), which text from
// anywhere else cannot bring in (a mark there is not a code page
// character, so it becomes "?").
//
// With a line bound set, no edit of the user's (typing, deleting a line
// break, cut, paste, drop, a committed composition) makes a line longer
// than the bound in code-page bytes: such an edit is not made and
// lineTooLong() is emitted instead. Text set by code is not checked.
class CodePageTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

    // The format of the edit's own text on the clipboard, UTF-8.
    static constexpr char kEditTextFormat[] = "application/x-code-page-edit-text";

    // 0: no bound.
    void setMaxLineBytes(int bytes);
    int maxLineBytes() const { return m_maxLineBytes; }
    // Whether replacing the range's selection by inserted keeps every line
    // it touches within the bound.
    bool fits(const QTextCursor& range, const QString& inserted) const;

signals:
    void lineTooLong();

protected:
    // Tab is a character of the text; Shift+Tab moves the focus back, so
    // that the keyboard leaves the edit for the controls around it.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The range a key would remove, or a null cursor when the key removes
    // nothing or cannot join lines.
    QTextCursor removedByKey(QKeyEvent* event) const;
    void checkChangedLines(int position, int added);
    void takeBackChange();

    int m_maxLineBytes = 0;
    bool m_takingBack = false;
    QMetaObject::Connection m_watch;
};
