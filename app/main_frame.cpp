#include "app/main_frame.h"

#include "core_base/paths.h"
#include "core_desktop/settings_keys.h"
#include "framework/frame_owner.h"
#include "resources/command_ids.h"
#include "resources/strings.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <cstdint>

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
        QString file = QFile::decodeName(QByteArray::fromStdString(candidate));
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

namespace {

bool IsOnSomeScreen(const QRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return true;
    for (const QScreen* screen : screens)
        if (screen->geometry().intersects(rect))
            return true;
    return false;
}

} // namespace

void CMainFrame::RestoreWindowPlacement(CREATESTRUCT& cs)
{
    CFrameOwner* app = GetApp();
    if (!app)
        return;
    const std::optional<WINDOWPLACEMENT> wp = settings::ReadWindowPlacement(app->GetSettings());
    if (!wp)
        return;
    // A rectangle without area (empty or inverted) or off every screen (one
    // since unplugged, say) makes a window that is never seen and cannot be
    // closed from the desktop; and as a killed run writes nothing, every
    // later start would be the same. Such a rectangle counts as not saved:
    // the window system places the window.
    const RECT32& r = wp->rcNormalPosition;
    const std::int64_t width = std::int64_t(r.right) - r.left;
    const std::int64_t height = std::int64_t(r.bottom) - r.top;
    if (width > 0 && height > 0 && width <= INT_MAX && height <= INT_MAX
        && IsOnSomeScreen(QRect(r.left, r.top, int(width), int(height)))) {
        cs.x = r.left;
        cs.y = r.top;
        cs.cx = int(width);
        cs.cy = int(height);
    }
    // A maximised window is seen whatever its normal rectangle.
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
