#pragma once

#include "core_os/file_identity.h"
#include "framework/cmd_target.h"
#include "framework/command_map.h"
#include "framework/doc_string.h"

#include <QObject>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

class CRecentFileList;

class CArchive;
class CPrompts;
class CView;
class QWidget;
enum class MsgIcon;

// The document: path name, title and the modified flag. It holds no data of
// its own in this program; its views do.
class CDocument : public QObject, public CCmdTarget
{
    Q_OBJECT
public:
    explicit CDocument(QObject* parent = nullptr);
    ~CDocument() override;

    virtual bool IsModified();
    virtual void SetModifiedFlag(bool modified = true);

    const QString& GetPathName() const { return m_pathName; }
    // Takes the full path and the file's title; with addToMru the path goes
    // to the top of the recent-file list (addToRecentFileList is emitted).
    void SetPathName(const QString& path, bool addToMru = true);
    void ClearPathName() { m_pathName.clear(); }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

    // Where the document's messages go: the prompts and the owner window of
    // its message boxes. Set by the document template.
    void SetPrompts(CPrompts* prompts) { m_prompts = prompts; }
    CPrompts* GetPrompts() const { return m_prompts; }
    void SetOwnerWindow(QWidget* owner) { m_owner = owner; }
    QWidget* GetOwnerWindow() const { return m_owner; }
    // The caption of its message boxes and the template's document string
    // (the file choosers' filter, a proposed name's extension). Set by the
    // document template.
    void SetAppName(const QString& name) { m_appName = name; }
    void SetDocString(const CDocString& docString) { m_docString = docString; }
    const CDocString& GetDocString() const { return m_docString; }
    // The recent files, whose first names the folder where Save As starts
    // for a document without a file. Set by the document template.
    void SetRecentFileList(const CRecentFileList* recent) { m_recentFiles = recent; }
    // Where a file chooser for this document starts: its file's folder, or
    // the last project's; empty when there is neither.
    QString ChooserFolder() const;
    // A message box with the application's title as its caption and an OK
    // button; nothing when the document has no prompts.
    void ReportMessage(const QString& text, MsgIcon icon);

    // Loading and saving (document_io.cpp).
    virtual void DeleteContents();
    virtual bool OnNewDocument();
    // False when the file could not be read (reported) or the user cancelled
    // the load (Serialize threw CUserException; nothing reported); either
    // way a document whose file was opened starts afresh. Also false when
    // the file is of another kind (Serialize threw WrongFileKindException,
    // having reported it): the document then keeps its state, modified flag
    // included.
    virtual bool OnOpenDocument(const QString& path);
    // The last OnOpenDocument ended because the user cancelled it.
    bool IsLoadCancelled() const { return m_loadCancelled; }
    // The last OnOpenDocument found a file of another kind.
    bool IsLoadRejected() const { return m_loadRejected; }
    virtual bool OnSaveDocument(const QString& path);
    virtual void Serialize(CArchive& ar);

    // The save prompt, Save and Save As (document_save.cpp).
    virtual bool SaveModified();
    // Before a save over the document's own file: true when the file is
    // still what this document loaded or last saved, or when the user
    // answers Yes to replacing what another program made of it.
    bool ConfirmOverwriteChanged(const QString& path);
    // Save As when path is empty (or replace is true and the user must
    // choose); otherwise writes to path. False when it failed or the
    // chooser was cancelled.
    virtual bool DoSave(const QString& path, bool replace = true);
    virtual bool DoFileSave();
    // Commands 57603 (Save) and 57604 (Save As).
    void OnFileSave() { DoFileSave(); }
    void OnFileSaveAs() { DoSave(QString()); }
    const CCommandMap* GetCommandMap() const override { return &m_commands; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }

protected:
    // The message of a failed load or save (the exclamation icon): the file
    // error of its cause, the end of the data while loading, or the
    // operation's general failure. path is the file's full path.
    virtual void ReportSaveLoadException(const QString& path, const std::exception_ptr& error, bool saving);

Q_SIGNALS:
    void titleChanged(const QString& title);
    void addToRecentFileList(const QString& path);

private:
    CCommandMap m_commands;
    QString m_pathName;
    QString m_title;
    bool m_modified = false;
    bool m_loadCancelled = false;
    bool m_loadRejected = false;
    // The document's file as it was loaded or last saved, and the path it
    // was taken under; none without one.
    std::optional<FileIdentity> m_fileIdentity;
    QString m_identityPath;
    CPrompts* m_prompts = nullptr;
    QWidget* m_owner = nullptr;
    QString m_appName;
    CDocString m_docString;
    const CRecentFileList* m_recentFiles = nullptr;
    std::vector<CView*> m_views;
};
