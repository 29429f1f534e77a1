#pragma once

#include "framework/cmd_target.h"
#include "framework/prompts.h"

#include <QString>

#include <string>

class CDocument;
class CFrameWnd;
class CRecentFileList;
class CSettingsStore;

// What the frame and the document template need of the application that
// owns them. The application implements it; the frame and the template
// know only this, so neither depends on the application class.
class CFrameOwner : public CCmdTarget
{
public:
    // The caption of every message box and the end of the frame's title.
    virtual QString GetAppName() const = 0;
    virtual CPrompts* GetPrompts() const = 0;
    virtual CSettingsStore& GetSettings() = 0;
    virtual const std::string& GetExePath() const = 0;
    virtual CRecentFileList& GetRecentFileList() = 0;

    // How a newly made frame is first shown; -1 once it has been used.
    virtual int GetShowCommand() const = 0;
    virtual void SetShowCommand(int nCmdShow) = 0;

    virtual CDocument* OpenDocumentFile(const QString& path, bool* cancelled = nullptr) = 0;
    // Whether frame is the application's main window, the one the
    // document template made.
    virtual bool IsMainWnd(const CFrameWnd* frame) const = 0;
    // Closes the document and its frame.
    virtual void CloseAllDocuments() = 0;
    virtual void AddToRecentFileList(const QString& path) = 0;
    virtual void OnMainWindowDestroyed() = 0;

    // A message box with the application's name as its caption.
    virtual MsgAnswer MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok) = 0;
};
