#include "app/my_app.h"

#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "document/my_doc.h"
#include "framework/doc_template.h"
#include "resources/command_ids.h"
#include "workspace/my_view.h"

CMyApp::CMyApp(std::string exePath) : CWinApp(std::move(exePath))
{
    m_commands.OnCommand(ID_APP_ABOUT, [this](UINT) { OnAbout(); });
    m_commands.OnCommand(ID_FILE_NEW, [this](UINT) { OnFileNew(); });
    m_commands.OnCommand(ID_FILE_OPEN, [this](UINT) { OnFileOpen(); });
}

bool CMyApp::InitInstance()
{
    UseSettingsFileBesideExecutable();
    LoadStdProfileSettings(5);

    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        128, [] { return new CMyDoc; }, [] { return new CMainFrame; },
        [this](QWidget* parent) { return new CMyView(GetSettings(), m_exePath, parent); }));

    const QString file = CommandLineFile();
    if (file.isEmpty()) {
        OnFileNew();
        if (!GetMainWnd())
            return false;
    } else if (!OpenDocumentFile(file)) {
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
