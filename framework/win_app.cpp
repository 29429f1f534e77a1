/*
 * Runs the program from start-up to exit status and passes the document commands to one document
 * template. Run calls InitInstance, enters the event loop if there is a main window and no
 * termination request, closes the documents and then calls ExitInstance, so settings written
 * during the closing still reach the file. Once a settings file is chosen, its writes are held in
 * m_settings until that last step. File Open and the recent-file commands meet in
 * OpenDocumentFile, which compares full paths before the template loads anything.
 */
#include "framework/win_app.h"

#include "core_os/file_errors.h"
#include "core_os/profile_entries.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/file_chooser_options.h"
#include "framework/frame_wnd.h"
#include "framework/framework_strings.h"
#include "framework/standard_ids.h"
#include "framework/termination_signals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

QString FullDocumentPath(const QString& path)
{
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // canonicalFilePath is empty for a file that does not exist, so a path yet to be created keeps
    // its absolute form.
    const QString resolved = QFileInfo(full).canonicalFilePath();
    return resolved.isEmpty() ? full : resolved;
}

CWinApp::CWinApp(std::string exePath) : m_exePath(std::move(exePath)), m_settings(std::string()), m_recentFiles(5)
{
    if (QCoreApplication::instance())
        m_arguments = QCoreApplication::arguments();
    m_commands.OnCommandRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, [this](UINT id) { OnOpenRecentFile(id); });
    // With two entries counted, ID_FILE_MRU_FIRST + 1 is enabled and ID_FILE_MRU_FIRST + 2 is not.
    m_commands.OnUpdateRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST,
        [this](CCmdUI& ui) { ui.Enable(int(ui.m_id - ID_FILE_MRU_FIRST) < m_recentFiles.GetCount()); });
    m_commands.OnCommand(ID_APP_EXIT, [this](UINT) { OnAppExit(); });
}

CWinApp::~CWinApp() = default;

void CWinApp::UseSettingsFileBesideExecutable()
{
    // When no path can be formed the store gets an empty one, which ReportSettingsNotSaved
    // recognises and explains.
    m_settings = CSettingsStore(SettingsFilePath(m_exePath).value_or(std::string()), TargetAccess::Private);
    // The settings are written at the end only, all at once.
    m_settings.HoldWrites();
}

void CWinApp::UseSettingsFile(const std::string& folderName, const std::string& fileName)
{
    const SettingsLocation where = ChooseSettingsFilePath(m_exePath, folderName, fileName).value_or(SettingsLocation{});
    m_settings = CSettingsStore(where.path, where.access);
    m_settings.HoldWrites();
}

void CWinApp::LoadStdProfileSettings(int maxMru)
{
    const StdProfileKeys& k = m_profileKeys;
    // The list is replaced, not resized: entries added before this call are lost, so it belongs in
    // start-up.
    m_recentFiles = CRecentFileList(maxMru);
    if (!k.recentFileSection.empty())
        m_recentFiles.ReadList(m_settings, k.recentFileSection, k.recentFileEntryFormat);
    if (!k.settingsSection.empty() && !k.previewPagesKey.empty())
        m_previewPages = ReadUnlessZero(m_settings, k.settingsSection, k.previewPagesKey);
}

void CWinApp::SaveStdProfileSettings()
{
    const StdProfileKeys& k = m_profileKeys;
    if (!k.recentFileSection.empty())
        m_recentFiles.WriteList(m_settings, k.recentFileSection, k.recentFileEntryFormat);
    if (!k.settingsSection.empty() && !k.previewPagesKey.empty())
        WriteUnlessZero(m_settings, k.settingsSection, k.previewPagesKey, m_previewPages);
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    // What the frame and the view wrote as they were destroyed, and the
    // lines above, replace the file once.
    int error = 0;
    if (!m_settings.CommitHeldWrites(&error))
        ReportSettingsNotSaved(error);
    // A failed save is reported but leaves the exit status at 0.
    return 0;
}

void CWinApp::ReportSettingsNotSaved(int error)
{
    const std::string& path = m_settings.GetPath();
    std::string reason;
    if (path.empty())
        reason = framework_strings::kNoSettingsFolder;
    else if (FileErrorCauseOf(error) == FileErrorCause::hardLinked)
        reason = QString::fromUtf8(framework_strings::kSettingsFileHardLinked)
                     .replace(QLatin1String("%1"), QFile::decodeName(path.c_str()))
                     .toStdString();
    else
        reason = FileErrorMessage(FileErrorCauseOf(error), path);
    const QString text
        = QString::fromUtf8(framework_strings::kSettingsNotSaved) + QLatin1Char('\n') + QString::fromStdString(reason);
    // Ended by a signal, as when the session ends, there is nobody to
    // answer a message box: the message goes to the standard error.
    if (TerminationRequested()) {
        const QString program = QFileInfo(QFile::decodeName(m_exePath.c_str())).fileName();
        // The text has a line break before the reason; turning breaks into spaces keeps the
        // message on one line.
        const QByteArray line = (program + QStringLiteral(": ") + text).toUtf8().replace('\n', ' ') + '\n';
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
        return;
    }
    MessageBox(text, MsgIcon::Exclamation);
}

int CWinApp::Run()
{
    // A failed start still closes documents and saves the settings, but the status is 1 whatever
    // ExitInstance returns.
    if (!InitInstance()) {
        if (CSingleDocTemplate* t = GetDocTemplate())
            t->CloseAllDocuments();
        ExitInstance();
        return 1;
    }
    // OnMainWindowDestroyed quits the loop only while this is set, so a window destroyed during
    // start-up or the final closing asks for no quit.
    m_running = true;
    int status = 0;
    // A termination signal during start-up (a long load, say) ends the
    // program before its loop begins.
    if (GetMainWnd() && !TerminationRequested())
        status = QApplication::exec();
    m_running = false;
    // The desktop session may end the loop with the window still there.
    if (CSingleDocTemplate* t = GetDocTemplate())
        t->CloseAllDocuments();
    const int exitStatus = ExitInstance();
    // The loop's own status wins: 3 from the loop and 0 from ExitInstance give 3.
    return status != 0 ? status : exitStatus;
}

QString CWinApp::CommandLineFile() const
{
    // Index 0 is the program itself. For "prog -v a.txt b.txt" the result is a.txt; a lone "-"
    // counts as a switch too.
    for (qsizetype i = 1; i < m_arguments.size(); ++i)
        if (!m_arguments[i].startsWith(QLatin1Char('-')))
            return m_arguments[i];
    return QString();
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> tmpl)
{
    m_template = std::move(tmpl);
    if (m_template)
        m_template->SetOwner(this);
}

CFrameWnd* CWinApp::GetMainWnd() const
{
    CFrameWnd* f = m_template ? m_template->GetFrame() : nullptr;
    // The template may still hold a frame already marked destroyed; callers see that as no main
    // window.
    return f && !f->IsDestroyed() ? f : nullptr;
}

void CWinApp::CloseAllDocuments()
{
    if (m_template)
        m_template->CloseAllDocuments();
}

void CWinApp::AddToRecentFileList(const QString& path) { m_recentFiles.Add(path); }

void CWinApp::OnFileNew()
{
    if (m_template)
        m_template->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen()
{
    if (!m_prompts)
        return;
    FileChooserOptions options = OpenFileChooserOptions(m_template ? m_template->GetDocString() : CDocString());
    const CDocument* doc = m_template ? m_template->GetDocument() : nullptr;
    // The chooser starts in the current document's folder, or without a document in the last
    // folder of the recent-file list.
    options.folder = doc ? doc->ChooserFolder() : m_recentFiles.LastFolder();
    const std::optional<QString> chosen = m_prompts->ChooseOpenFile(GetMainWnd(), options);
    if (!chosen)
        return;
    OpenDocumentFile(*chosen);
}

CDocument* CWinApp::OpenDocumentFile(const QString& path, bool* cancelled)
{
    // Cleared first, so that every early return reports an open that was not cancelled.
    if (cancelled)
        *cancelled = false;
    if (!m_template)
        return nullptr;
    const QString full = FullDocumentPath(path);
    CDocument* doc = m_template->GetDocument();
    CFrameWnd* frame = GetMainWnd();
    // Both sides are resolved, so a file reached through a symbolic link matches the open
    // document. An untitled document, with its empty path, never matches.
    if (doc && frame && !doc->GetPathName().isEmpty() && FullDocumentPath(doc->GetPathName()) == full) {
        frame->ActivateFrame();
        return doc;
    }
    return m_template->OpenDocumentFile(full, cancelled);
}

bool CWinApp::OnOpenRecentFile(UINT id)
{
    const int index = int(id) - ID_FILE_MRU_FIRST;
    if (index < 0 || index >= m_recentFiles.GetSize() || m_recentFiles[index].isEmpty())
        return false;
    // This is a copy because the list may change during the open. Afterwards the entry is removed
    // only if the same path still stands at index.
    const QString path = m_recentFiles[index];
    bool cancelled = false;
    if (OpenDocumentFile(path, &cancelled))
        return true;
    // A cancelled save prompt keeps the entry; a file that failed to open goes.
    if (!cancelled && index < m_recentFiles.GetSize() && m_recentFiles[index] == path)
        m_recentFiles.Remove(index);
    return false;
}

void CWinApp::OnAppExit()
{
    // Exit goes through the frame's OnClose and does not quit the loop here; that is left to
    // OnMainWindowDestroyed.
    if (CFrameWnd* f = GetMainWnd())
        f->OnClose();
}

void CWinApp::OnMainWindowDestroyed()
{
    if (m_running)
        QCoreApplication::quit();
}

MsgAnswer CWinApp::MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons)
{
    // Without prompts no box can be shown, and the caller gets the answer NoAnswer gives for these
    // buttons.
    if (!m_prompts)
        return NoAnswer(buttons);
    return m_prompts->MessageBox(GetMainWnd(), text, m_appName, icon, buttons);
}
