#pragma once

#include <QPlainTextEdit>

// The plain-text editor of a multi-line edit control. It holds only what the
// code page can hold, as a code-page edit control does: text that enters it
// (typed, committed by an input method, pasted, dropped) passes through the
// code page first, so a character the code page lacks shows as its best fit
// or "?" at once, and the user sees what will be generated and saved. An
// input method's composition is left alone until it is committed. What it
// puts on the clipboard or into a drag is plain text only.
class CodePageTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
};
