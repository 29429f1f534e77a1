#pragma once

#include "core_base/win_types.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class CProgress;
class QWidget;

// Every question the program asks the user goes through this interface:
// real Qt dialogs in the program, scripted answers in tests.

enum class MsgIcon {
    None,
    Error, // the error icon; the stop icon is the same one
    Warning, // the program's own warnings
    Exclamation, // the framework's messages about documents and files
    Information,
    Question,
};

enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

// The answer of a message box closed without a button: OK for a message,
// No for a yes-or-no question, Cancel otherwise.
constexpr MsgAnswer NoAnswer(MsgButtons buttons)
{
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

struct FileChooserOptions
{
    QString title;
    // Each filter as "name|pattern", for example "TWR ファイル (*.twr)|*.twr".
    QStringList filters;
    int selectedFilter = 0;
    QString defaultSuffix; // without the dot, for example "twr"
    QString proposedPath; // the name (or full path) proposed
    // The folder the chooser starts in when proposedPath names none: the
    // current or last project's, so that a user need not walk there from
    // the working folder. Empty: the working folder.
    QString folder;
    bool existingOnly = false; // open: only existing files are accepted
    bool confirmOverwrite = false; // save: ask before replacing a file
};

class CPrompts
{
public:
    CPrompts() { m_customColors.fill(RGB(255, 255, 255)); }
    virtual ~CPrompts() = default;

    virtual MsgAnswer MessageBox(
        QWidget* owner, const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons)
        = 0;

    // The colour chooser in its basic form with initial pre-selected. Returns
    // the colour confirmed with OK, or nothing when cancelled or when the
    // chooser could not be opened. Every chooser of a run shares the sixteen
    // custom colours below.
    virtual std::optional<COLORREF> ChooseColor(QWidget* owner, COLORREF initial) = 0;

    // The font chooser for screen fonts without effects, initialised from
    // initial. Returns the chosen font, or nothing when cancelled.
    virtual std::optional<LOGFONT> ChooseFont(QWidget* owner, const LOGFONT& initial) = 0;

    // File choosers: the chosen full path, or nothing when cancelled.
    virtual std::optional<QString> ChooseOpenFile(QWidget* owner, const FileChooserOptions& options) = 0;
    virtual std::optional<QString> ChooseSaveFile(QWidget* owner, const FileChooserOptions& options) = 0;

    // The progress of long work that holds the owner's window (see
    // CProgress): text says what is being done, caption is the window's.
    virtual std::unique_ptr<CProgress> BeginProgress(QWidget* owner, const QString& text, const QString& caption) = 0;

    // One set for the whole run, white at start, never saved.
    std::array<COLORREF, 16>& CustomColors() { return m_customColors; }

private:
    std::array<COLORREF, 16> m_customColors;
};
