#include "app/main_frame.h"

#include "core_project/settings_keys.h"
#include "core_base/paths.h"
#include "framework/frame_owner.h"
#include "resources/command_ids.h"
#include "resources/strings.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>

namespace {

constexpr char kReadMeName[] = "tintwr.html";

// The read-me page: beside the program, or where an installed copy keeps it
// (share/doc/tintwr or share/tintwr next to the program's bin folder). When
// none is there, the path beside the program, which the error names.
QString FindReadMe(const std::string& exePath)
{
    const std::string folder = RemoveFileSpec(exePath);
    const std::string beside = PathAppend(folder, kReadMeName);
    const std::string prefix = RemoveFileSpec(folder);
    for (const std::string& candidate : {beside, PathAppend(prefix, std::string("share/doc/tintwr/") + kReadMeName),
             PathAppend(prefix, std::string("share/tintwr/") + kReadMeName)}) {
        const QString file = QFile::decodeName(QByteArray::fromStdString(candidate));
        if (QFileInfo::exists(file))
            return file;
    }
    return QFile::decodeName(QByteArray::fromStdString(beside));
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : CFrameWnd(parent)
{
    m_commands.OnCommand(ID_HELP_README, [this](UINT) { OnReadMe(); });
}

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return false;
    RestoreWindowPlacement(cs);
    return true;
}

void CMainFrame::RestoreWindowPlacement(CREATESTRUCT& cs)
{
    CFrameOwner* app = GetApp();
    if (!app)
        return;
    const std::optional<WINDOWPLACEMENT> wp = settings::ReadWindowPlacement(app->GetSettings());
    if (!wp)
        return;
    const RECT32& r = wp->rcNormalPosition;
    cs.x = r.left;
    cs.y = r.top;
    cs.cx = r.right - r.left;
    cs.cy = r.bottom - r.top;
    if (wp->showCmd == SW_SHOWMAXIMIZED)
        app->SetShowCommand(SW_SHOWMAXIMIZED);
}

void CMainFrame::SaveWindowPlacement()
{
    if (CFrameOwner* app = GetApp())
        settings::WriteWindowPlacement(app->GetSettings(), GetWindowPlacement());
}

void CMainFrame::OnDestroy()
{
    SaveWindowPlacement();
    CFrameWnd::OnDestroy();
}

void CMainFrame::OnReadMe()
{
    CFrameOwner* app = GetApp();
    if (!app)
        return;
    const QString file = FindReadMe(app->GetExePath());
    unsigned long error = 0;
    if (!QFileInfo::exists(file)) {
        error = ENOENT;
    } else {
        errno = 0;
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            return;
        // No program took the page; the system's error when it gave one.
        error = errno != 0 ? unsigned(errno) : ENOEXEC;
    }
    const QString text = QString::fromUtf8(strings::kReadMeFailed)
                             .replace(QLatin1String("%s"), file)
                             .replace(QLatin1String("%lu"), QString::number(error));
    app->MessageBox(text, MsgIcon::Warning);
}
