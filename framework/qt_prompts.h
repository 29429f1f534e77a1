#pragma once

#include "framework/prompts.h"

// The prompts of the program: Qt's message box, colour, font and file dialogs.
class CQtPrompts : public CPrompts
{
public:
    MsgAnswer MessageBox(
        QWidget* owner, const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons) override;
    std::optional<COLORREF> ChooseColor(QWidget* owner, COLORREF initial) override;
    std::optional<LOGFONT> ChooseFont(QWidget* owner, const LOGFONT& initial) override;
    std::optional<QString> ChooseOpenFile(QWidget* owner, const FileChooserOptions& options) override;
    std::optional<QString> ChooseSaveFile(QWidget* owner, const FileChooserOptions& options) override;
    std::unique_ptr<CProgress> BeginProgress(QWidget* owner, const QString& text, const QString& caption) override;
};

// Qt's name filters for the chooser's "name|pattern" filters. Each name is
// shown as it stands; the pattern that follows it is what Qt matches, with
// "*.*" meaning every file as it does in the choosers' own convention.
QStringList QtNameFilters(const QStringList& filters);

class QMessageBox;

// The width a top-level window needs for the window manager to show its
// caption whole.
int TitleBarWidthFor(const QString& title);
// The buttons of a message box, and room for its caption.
void PrepareMessageBox(QMessageBox& box, MsgButtons buttons);

class QFileDialog;
// The toolkit's chooser with the options' title, filters, suffix and name.
void PrepareFileDialog(QFileDialog& dlg, const FileChooserOptions& options);
