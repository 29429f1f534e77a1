#pragma once

#include "core_os/settings_store.h"
#include "framework/command_map.h"
#include "framework/frame_owner.h"
#include "framework/prompts.h"
#include "framework/recent_file_list.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <string>

class CDocument;
class CFrameWnd;
class CSingleDocTemplate;

// The sections and keys of the standard profile settings: the recent-file
// list's section and its entries' key format ("%d" the number from 1), and
// the preview pages' section and key. An empty name leaves its value out.
struct StdProfileKeys
{
    std::string recentFileSection;
    std::string recentFileEntryFormat;
    std::string settingsSection;
    std::string previewPagesKey;
};

// The application: its name, the settings file, the recent-file list, the
// one document template, the prompts, and the document commands New, Open,
// recent files and Exit.
class CWinApp : public QObject, public CFrameOwner
{
    Q_OBJECT
public:
    // exePath stands for the running executable: the settings file lies
    // beside it.
    explicit CWinApp(std::string exePath);
    ~CWinApp() override;

    // Start-up; false ends the program.
    virtual bool InitInstance() { return true; }
    // The end: the recent-file list and the profile values are written; a
    // settings file that cannot be written is reported once, naming the
    // file and the reason, and nothing is written anywhere else.
    // Returns the exit status.
    virtual int ExitInstance();
    // InitInstance, the event loop, ExitInstance. Non-zero when start-up failed.
    int Run();

    // The caption of every message box and the end of the frame's title.
    void SetAppName(const QString& name) { m_appName = name; }
    QString GetAppName() const override { return m_appName; }

    const std::string& GetExePath() const override { return m_exePath; }
    CSettingsStore& GetSettings() override { return m_settings; }
    // Points the settings store at the executable's path with ".ini". The
    // store then holds its writes until ExitInstance, which writes them
    // all in one replacement of the file.
    void UseSettingsFileBesideExecutable();
    // The same where the program may write beside its executable;
    // otherwise fileName in the folder folderName of the user's
    // configuration folder.
    void UseSettingsFile(const std::string& folderName, const std::string& fileName);
    // The keys that LoadStdProfileSettings and SaveStdProfileSettings use.
    void SetStdProfileKeys(StdProfileKeys keys) { m_profileKeys = std::move(keys); }
    // The recent-file list of maxMru entries, then the preview pages.
    void LoadStdProfileSettings(int maxMru = 5);
    void SaveStdProfileSettings();

    CPrompts* GetPrompts() const override { return m_prompts; }
    void SetPrompts(CPrompts* prompts) { m_prompts = prompts; }
    // The program's arguments after those the toolkit took; the first one
    // is the program itself.
    void SetArguments(const QStringList& args) { m_arguments = args; }
    // The first argument after the program's own name that is not a switch.
    QString CommandLineFile() const;

    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> tmpl);
    CSingleDocTemplate* GetDocTemplate() const { return m_template.get(); }
    CFrameWnd* GetMainWnd() const;
    bool IsMainWnd(const CFrameWnd* frame) const override { return frame && frame == GetMainWnd(); }
    void CloseAllDocuments() override;
    CRecentFileList& GetRecentFileList() override { return m_recentFiles; }
    void AddToRecentFileList(const QString& path) override;

    // How the main window is first shown (SW_SHOWNORMAL, SW_SHOWMAXIMIZED...).
    int m_showCommand = 1;
    int GetShowCommand() const override { return m_showCommand; }
    void SetShowCommand(int nCmdShow) override { m_showCommand = nCmdShow; }

    void OnFileNew();
    void OnFileOpen();
    // The file made a full path with links resolved. When it is the current
    // document's file the window is only brought to the front. Null when
    // the open failed; cancelled tells whether the user stopped it (the save
    // prompt or the load cancelled).
    CDocument* OpenDocumentFile(const QString& path, bool* cancelled = nullptr) override;
    bool OnOpenRecentFile(UINT id);
    void OnAppExit();

    // A message box with the application's title as caption.
    MsgAnswer MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok) override;

    const CCommandMap* GetCommandMap() const override { return &m_commands; }

    // Ends the event loop when the main window is gone.
    void OnMainWindowDestroyed() override;

protected:
    CCommandMap m_commands;
    std::string m_exePath;

private:
    void ReportSettingsNotSaved(int error);

    QString m_appName;
    CSettingsStore m_settings;
    StdProfileKeys m_profileKeys;
    CRecentFileList m_recentFiles;
    int m_previewPages = 0;
    CPrompts* m_prompts = nullptr;
    QStringList m_arguments;
    std::unique_ptr<CSingleDocTemplate> m_template;
    bool m_running = false;
};

// The full path of a file as the program names documents: absolute, with
// symbolic links resolved when the file exists.
QString FullDocumentPath(const QString& path);
