/*
 * Routes keys, menu picks, file drops and close requests to numbered commands or to the document,
 * and ends the window in a fixed order. A menu pick or a table key ends in RunCommand, which asks
 * IsCommandEnabled first and then lets ExecuteCommand offer the id to each target in turn.
 * LoadFrame must run before the frame has an owner, a menu or keys; SetActiveView then supplies
 * the view, through which the document is reached. DestroyWindow sets m_destroyed, and from then
 * on the event filter, RunCommand, OnClose and the drop handling do nothing.
 */
#include "framework/frame_wnd.h"

#include "framework/document.h"
#include "framework/frame_owner.h"
#include "framework/recent_file_list.h"
#include "framework/standard_ids.h"
#include "framework/view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QUrl>

namespace {

// Names the property in which the first recent-file item keeps its text from the menu definition.
constexpr char kOriginalTextProperty[] = "tintwrOriginalText";

// Drops URLs that are not local files. An empty result, also given for null data, tells the event
// filter to leave the drag to the controls.
QStringList LocalFilesOf(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

CFrameWnd::CFrameWnd(QWidget* parent) : QMainWindow(parent)
{
    // Installed on the application, not on the frame, so that keys and drags are seen before the
    // child widget they are meant for. The filter therefore gets other windows' events too and has
    // to test IsOwnWidget.
    qApp->installEventFilter(this);
#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // The save prompt needs the user, so it is tried only if the session manager allows
        // interaction; otherwise the session ends without asking.
        if (!m_destroyed && manager.allowsInteraction() && !OnQueryEndSession())
            manager.cancel();
    });
#endif
}

CFrameWnd::~CFrameWnd() { qApp->removeEventFilter(this); }

bool CFrameWnd::LoadFrame(const FrameResources& resources, CFrameOwner* owner)
{
    // Set before the virtual hooks below, so that PreCreateWindow and OnCreate can already use
    // GetApp.
    m_app = owner;
    if (resources.menu)
        BuildMenuBar(*resources.menu, menuBar());
    if (resources.accelerators)
        m_accelerators = *resources.accelerators;
    for (QAction* top : menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
            connect(menu, &QMenu::triggered, this, [this](QAction* a) {
                if (UINT id = CommandIdOf(a))
                    RunCommand(id);
            });
        }
    }
    if (!resources.iconPath.isEmpty())
        setWindowIcon(QIcon(resources.iconPath));

    CREATESTRUCT cs;
    if (!PreCreateWindow(cs))
        return false;
    // x and cx decide for all four values: with x = 100 but cx left at CW_USEDEFAULT, the position
    // is ignored too and the default size applies.
    if (cs.x != CW_USEDEFAULT && cs.cx != CW_USEDEFAULT)
        setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    else
        resize(DefaultWindowSize());
    return OnCreate() == 0;
}

QSize CFrameWnd::DefaultWindowSize() const
{
    // Without a saved placement the window system places the window; its
    // size is three quarters of the screen, as a desktop gives a window of
    // default size, rather than the bare minimum.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return sizeHint();
    const QSize area = screen->availableSize();
    // An available area of 1920 x 1040 gives 1440 x 780; on a very small screen the minimum size
    // hint wins.
    return QSize(area.width() * 3 / 4, area.height() * 3 / 4).expandedTo(minimumSizeHint());
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return true; }

void CFrameWnd::SetActiveView(CView* view, QWidget* widget)
{
    m_view = view;
    m_viewWidget = widget;
    if (widget && centralWidget() != widget)
        setCentralWidget(widget);
}

CDocument* CFrameWnd::GetActiveDocument() const { return m_view ? m_view->GetDocument() : nullptr; }

void CFrameWnd::OnUpdateFrameTitle()
{
    QString title;
    if (CDocument* doc = GetActiveDocument(); doc && !doc->GetTitle().isEmpty())
        title = doc->GetTitle() + QStringLiteral(" - ");
    if (m_app)
        title += m_app->GetAppName();
    // "[*]" is Qt's modified-flag placeholder; doubled it stands for itself.
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    switch (nCmdShow) {
    case SW_SHOWMAXIMIZED: showMaximized(); break;
    case SW_SHOWMINIMIZED: showMinimized(); break;
    case -1:
        // show() alone would leave a minimised window minimised, while for any other state it
        // keeps that state, such as maximised.
        if (isMinimized())
            showNormal();
        else
            show();
        break;
    default: show(); break;
    }
    raise();
    activateWindow();
}

void CFrameWnd::ShowBeforeLongWork()
{
    if (isVisible() || !m_app)
        return;
    ActivateFrame(m_app->GetShowCommand());
    // The start-up show command is used up here, so a later activation with the stored value gets
    // -1 and does not apply it a second time.
    m_app->SetShowCommand(-1);
}

WINDOWPLACEMENT CFrameWnd::GetWindowPlacement() const
{
    WINDOWPLACEMENT wp;
    const Qt::WindowStates state = windowState();
    // Qt can report minimised and maximised together, so minimised is tested first and the
    // maximised state survives in flags.
    if (state & Qt::WindowMinimized) {
        wp.showCmd = SW_SHOWMINIMIZED;
        if (state & Qt::WindowMaximized)
            wp.flags = 2; // restores to maximised
    } else if (state & Qt::WindowMaximized) {
        wp.showCmd = SW_SHOWMAXIMIZED;
    } else {
        wp.showCmd = SW_SHOWNORMAL;
    }
    wp.ptMinPosition = {-1, -1};
    wp.ptMaxPosition = {-1, -1};
    QRect r = normalGeometry();
    if (r.isEmpty())
        r = geometry();
    // Right and bottom are exclusive here, while QRect::right() is left + width - 1: left 100 and
    // width 800 must give 900, not 899.
    wp.rcNormalPosition = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return wp;
}

void CFrameWnd::DestroyWindow()
{
    if (m_destroyed)
        return;
    // Set before anything else, so that a close or command arriving from hide(), OnDestroy or the
    // view's destruction cannot start a second teardown.
    m_destroyed = true;
    hide();
    OnDestroy();
    if (QWidget* w = m_viewWidget) {
        // Cleared before the delete, so that no command or title update reaches a view that is
        // half destroyed. OnDestroy has run by now and could still use it.
        m_view = nullptr;
        delete w;
    }
    Q_EMIT windowDestroyed(this);
    // Callers may still be inside this object: closeEvent, for one, reads m_destroyed after
    // OnClose returns.
    deleteLater();
}

std::vector<CCmdTarget*> CFrameWnd::CommandTargets() const
{
    std::vector<CCmdTarget*> targets;
    if (m_view)
        targets.push_back(m_view);
    if (CDocument* doc = GetActiveDocument())
        targets.push_back(doc);
    return targets;
}

bool CFrameWnd::ExecuteCommand(UINT id)
{
    for (CCmdTarget* t : CommandTargets())
        if (t->ExecuteCommand(id))
            return true;
    if (m_commands.Run(id))
        return true;
    return m_app && m_app->ExecuteCommand(id);
}

bool CFrameWnd::HasCommandHandler(UINT id) const
{
    for (CCmdTarget* t : CommandTargets())
        if (t->HasCommandHandler(id))
            return true;
    return m_commands.Has(id) || (m_app && m_app->HasCommandHandler(id));
}

bool CFrameWnd::UpdateCommandUI(CCmdUI& ui) const
{
    for (CCmdTarget* t : CommandTargets())
        if (t->UpdateCommandUI(ui))
            return true;
    return m_commands.Update(ui) || (m_app && m_app->UpdateCommandUI(ui));
}

bool CFrameWnd::IsCommandEnabled(UINT id)
{
    CCmdUI ui(id);
    // A target may take the query without giving an answer; the command then counts as enabled if
    // anything handles it.
    if (UpdateCommandUI(ui) && ui.m_answered)
        return ui.m_enabled;
    return HasCommandHandler(id);
}

bool CFrameWnd::RunCommand(UINT id)
{
    // Checked on every run because a key can arrive without its menu having been opened, when the
    // item's enabled state may be out of date.
    if (m_destroyed || !IsCommandEnabled(id))
        return false;
    ExecuteCommand(id);
    return true;
}

// Looks only at items directly in the top-level menus, not in submenus. Both pointers are null
// when the id is not found.
std::pair<QMenu*, QAction*> CFrameWnd::FindCommand(UINT id) const
{
    for (QAction* top : menuBar()->actions())
        if (QMenu* menu = top->menu())
            for (QAction* a : menu->actions())
                if (CommandIdOf(a) == id)
                    return {menu, a};
    return {nullptr, nullptr};
}

QAction* CFrameWnd::FindMenuItem(UINT id) const { return FindCommand(id).second; }

QMenu* CFrameWnd::FindMenuOf(UINT id) const { return FindCommand(id).first; }

void CFrameWnd::UpdateMenu(QMenu* menu)
{
    // Comes first because it deletes and adds items; the loop below then sets the enabled state of
    // the new ones as well.
    UpdateRecentFileItems(menu);
    for (QAction* a : menu->actions())
        if (UINT id = CommandIdOf(a))
            a->setEnabled(IsCommandEnabled(id));
}

void CFrameWnd::UpdateRecentFileItems(QMenu* menu)
{
    QAction* first = nullptr;
    // Removes the items added at the last opening and keeps the first as the anchor. actions()
    // returns a copy of the list, so removing while looping is fine.
    for (QAction* a : menu->actions()) {
        const UINT id = CommandIdOf(a);
        if (id == UINT(ID_FILE_MRU_FIRST))
            first = a;
        else if (id > UINT(ID_FILE_MRU_FIRST) && id <= UINT(ID_FILE_MRU_LAST)) {
            menu->removeAction(a);
            delete a;
        }
    }
    if (!first || !m_app)
        return;
    const CRecentFileList& list = m_app->GetRecentFileList();
    const int count = list.GetCount();
    // The item's text from the menu stands while the list is empty.
    if (!first->property(kOriginalTextProperty).isValid())
        first->setProperty(kOriginalTextProperty, first->text());
    if (count == 0) {
        first->setText(first->property(kOriginalTextProperty).toString());
        return;
    }
    const QString curDir = QDir::currentPath();
    first->setText(list.MenuCaption(0, curDir));
    const QList<QAction*> actions = menu->actions();
    // Stays null when the anchor is the last item, and insertAction then appends.
    QAction* before = nullptr;
    const qsizetype at = actions.indexOf(first);
    if (at + 1 < actions.size())
        before = actions[at + 1];
    // Each item goes in front of the same action, which keeps the list's order: with three files
    // the anchor shows entry 0, followed by entries 1 and 2 with ids ID_FILE_MRU_FIRST + 1 and +
    // 2.
    for (int i = 1; i < count && ID_FILE_MRU_FIRST + i <= ID_FILE_MRU_LAST; ++i) {
        auto* a = new QAction(list.MenuCaption(i, curDir), menu);
        a->setProperty(kCommandIdProperty, UINT(ID_FILE_MRU_FIRST + i));
        menu->insertAction(before, a);
    }
}

void CFrameWnd::OnDropFiles(const QStringList& paths)
{
    if (m_destroyed || !m_app)
        return;
    activateWindow();
    raise();
    for (const QString& p : paths) {
        // Tested again in each round, since opening one file can end with this frame destroyed.
        if (m_destroyed)
            break;
        m_app->OpenDocumentFile(p);
    }
}

bool CFrameWnd::OnQueryEndSession()
{
    CDocument* doc = GetActiveDocument();
    return !doc || doc->SaveModified();
}

void CFrameWnd::OnClose()
{
    if (m_destroyed)
        return;
    // SaveModified returning false keeps the window open.
    if (CDocument* doc = GetActiveDocument(); doc && !doc->SaveModified())
        return;
    if (m_app && m_app->IsMainWnd(this))
        m_app->CloseAllDocuments();
    else
        DestroyWindow();
}

void CFrameWnd::closeEvent(QCloseEvent* event)
{
    if (!m_destroyed)
        OnClose();
    // Whether the close went through shows only in m_destroyed: a refused save leaves it false,
    // and the event must then be ignored or Qt would hide the window.
    if (m_destroyed)
        event->accept();
    else
        event->ignore();
}

// Every object of the process passes here, the browser engine's too, whose
// classes carry no run-time type information: the sanitizer's dynamic type
// check cannot read them, so it is left out of this test.
__attribute__((no_sanitize("vptr"))) bool CFrameWnd::IsOwnWidget(QObject* o) const
{
    // The type test must come first, as the cast is valid only for widgets.
    return o->isWidgetType() && static_cast<QWidget*>(o)->window() == this;
}

bool CFrameWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (m_destroyed)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        if (!IsOwnWidget(watched))
            break;
        auto* ke = static_cast<QKeyEvent*>(event);
        const std::optional<unsigned> id = FindAccelerator(m_accelerators, ke->key(), ke->modifiers());
        if (!id) {
            // A mnemonic's key never arrives here; any other Alt character is dropped.
            if (event->type() == QEvent::KeyPress && IsSystemCharacterKey(*ke)) {
                ke->accept();
                return true;
            }
            break;
        }
        // The key is the table's: no control or shortcut sees it.
        ke->accept();
        // A key press arrives first as ShortcutOverride and then as KeyPress; both are consumed,
        // but running on both would execute the command twice.
        if (event->type() == QEvent::KeyPress)
            RunCommand(*id);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        if (!m_acceptFiles || !IsOwnWidget(watched))
            break;
        auto* de = static_cast<QDragMoveEvent*>(event);
        if (LocalFilesOf(de->mimeData()).isEmpty())
            break;
        de->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        if (!m_acceptFiles || !IsOwnWidget(watched))
            break;
        auto* de = static_cast<QDropEvent*>(event);
        // Copied out now, because the mime data belongs to the drop and may be gone when the timer
        // fires.
        const QStringList paths = LocalFilesOf(de->mimeData());
        if (paths.isEmpty())
            break;
        de->acceptProposedAction();
        // The drop finishes first; the opens may ask questions.
        QTimer::singleShot(0, this, [this, paths] { OnDropFiles(paths); });
        return true;
    }
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}
