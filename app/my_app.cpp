#include "app/my_app.h"

#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "core_desktop/settings_keys.h"
#include "framework/doc_template.h"
#include "resources/command_ids.h"
#include "resources/main_accelerators.h"
#include "resources/main_menu.h"
#include "resources/program_resources.h"
#include "resources/strings.h"
#include "workspace/my_doc.h"
#include "workspace/my_view.h"

namespace {

// Where an installed copy keeps its settings, inside the user's
// configuration folder.
constexpr char kSettingsFolder[] = "tintwr";
constexpr char kSettingsFile[] = "tintwr.ini";

} // namespace

CMyApp::CMyApp(std::string exePath) : CWinApp(std::move(exePath))
{
    InitProgramResources();
    SetAppName(QString::fromUtf8(strings::kAppTitle));
    SetStdProfileKeys({settings::kSectionRecentFiles, settings::kRecentFileKeyFormat, settings::kSectionSettings,
        settings::kKeyPreviewPages});
    m_commands.OnCommand(ID_APP_ABOUT, [this](UINT) { OnAbout(); });
    m_commands.OnCommand(ID_FILE_NEW, [this](UINT) { OnFileNew(); });
    m_commands.OnCommand(ID_FILE_OPEN, [this](UINT) { OnFileOpen(); });
}

bool CMyApp::InitInstance()
{
    UseSettingsFile(kSettingsFolder, kSettingsFile);
    LoadStdProfileSettings(settings::kRecentFileCount);

    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        FrameResources{&MainMenu(), &MainAccelerators(), QStringLiteral(":/tintwr/icon.png")},
        QString::fromUtf8(strings::kDocString), [] { return new CMyDoc; }, [] { return new CMainFrame; },
        [this](QWidget* parent) { return new CMyView(GetSettings(), m_exePath, parent); }));

    const QString file = CommandLineFile();
    if (file.isEmpty()) {
        OnFileNew();
        if (!GetMainWnd())
            return false;
    } else if (!OpenDocumentFile(file) && !GetMainWnd()) {
        // A load the user cancelled, or a file of another kind, leaves the
        // window with a new document; only a file that could not be read
        // ends the program.
        return false;
    }

    CFrameWnd* frame = GetMainWnd();
    if (!frame)
        return false;
    frame->setVisible(true);
    frame->repaint();
    frame->DragAcceptFiles();
    return true;
}

void CMyApp::OnAbout()
{
    CAboutDlg dlg(GetMainWnd());
    dlg.exec();
}
