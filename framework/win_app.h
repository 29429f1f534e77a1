#pragma once

#include "document/settings_store.h"
#include "framework/cmd_target.h"
#include "framework/command_map.h"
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

// The application: the settings file, the recent-file list, the one
// document template, the prompts, and the document commands New, Open,
// recent files and Exit.
class CWinApp : public QObject, public CCmdTarget
{
    Q_OBJECT
public:
    // exePath stands for the running executable: the settings file lies
    // beside it.
    explicit CWinApp(std::string exePath);
    ~CWinApp() override;

    // Start-up; false ends the program.
    virtual bool InitInstance() { return true; }
    // The end: the recent-file list and the profile values are written.
    // Returns the exit status.
    virtual int ExitInstance();
    // InitInstance, the event loop, ExitInstance. Non-zero when start-up failed.
    int Run();

    const std::string& GetExePath() const { return m_exePath; }
    CSettingsStore& GetSettings() { return m_settings; }
    // Points the settings store at the executable's path with ".ini".
    void UseSettingsFileBesideExecutable();
    // The recent-file list of maxMru entries, then "Settings"/"PreviewPages".
    void LoadStdProfileSettings(int maxMru = 5);
    void SaveStdProfileSettings();

    CPrompts* GetPrompts() const { return m_prompts; }
    void SetPrompts(CPrompts* prompts) { m_prompts = prompts; }
    // The program's arguments after those the toolkit took; the first one
    // is the program itself.
    void SetArguments(const QStringList& args) { m_arguments = args; }
    // The first argument after the program's own name that is not a switch.
    QString CommandLineFile() const;

    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> tmpl);
    CSingleDocTemplate* GetDocTemplate() const { return m_template.get(); }
    CFrameWnd* GetMainWnd() const;
    CRecentFileList& GetRecentFileList() { return m_recentFiles; }
    void AddToRecentFileList(const QString& path);

    // How the main window is first shown (SW_SHOWNORMAL, SW_SHOWMAXIMIZED...).
    int m_nCmdShow = 1;

    void OnFileNew();
    void OnFileOpen();
    // The file made a full path with links resolved. When it is the current
    // document's file the window is only brought to the front. Null when
    // the open failed; cancelled tells whether the save prompt stopped it.
    CDocument* OpenDocumentFile(const QString& path, bool* cancelled = nullptr);
    bool OnOpenRecentFile(UINT id);
    void OnAppExit();

    // A message box with the application's title as caption.
    MsgAnswer MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok);

    bool OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    // Ends the event loop when the main window is gone.
    void OnMainWindowDestroyed();

protected:
    CCommandMap m_commands;
    std::string m_exePath;

private:
    CSettingsStore m_settings;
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
