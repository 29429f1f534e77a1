#pragma once

#include "core_base/win_types.h"
#include "framework/cmd_target.h"
#include "framework/command_map.h"
#include "framework/frame_resources.h"
#include "framework/menu.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <utility>
#include <vector>

class CDocument;
class CFrameOwner;
class CView;
class QAction;
class QMenu;

// Window creation parameters that a frame may change before it is made.
inline constexpr int CW_USEDEFAULT = int(0x80000000u);
struct CREATESTRUCT
{
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;
    int cy = CW_USEDEFAULT;
};

// The main frame: a top-level window whose client area is its one view,
// with the menu bar and the accelerator table of its resource. Commands go
// from the frame to the active view, the document, the frame's own
// handlers and the application, in that order.
class CFrameWnd : public QMainWindow, public CCmdTarget
{
    Q_OBJECT
public:
    explicit CFrameWnd(QWidget* parent = nullptr);
    ~CFrameWnd() override;

    // Builds the menu bar, the keys and the icon, asks PreCreateWindow and
    // applies the parameters, then OnCreate. False when either refuses.
    bool LoadFrame(const FrameResources& resources, CFrameOwner* owner);
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // The size of a window that has no saved placement.
    QSize DefaultWindowSize() const;
    virtual int OnCreate() { return 0; }
    // Before the view goes: the frame's own settings are written here.
    virtual void OnDestroy() { }

    CFrameOwner* GetApp() const { return m_app; }
    void SetActiveView(CView* view, QWidget* widget);
    CView* GetActiveView() const { return m_view; }
    CDocument* GetActiveDocument() const;

    // The caption: the document's title, " - ", the application's title.
    void OnUpdateFrameTitle();
    // Shows the frame with nCmdShow (SW_SHOWMAXIMIZED, ...) or, with -1,
    // restores it from the minimised state; then raises and activates it.
    void ActivateFrame(int nCmdShow = -1);
    // Shows a frame that has not been shown yet as it will be shown once its
    // document is open, for long work before that (a large load): its
    // progress then has a window to stand over, and the controls are laid
    // out at their final size before they fill, not once more afterwards.
    void ShowBeforeLongWork();
    WINDOWPLACEMENT GetWindowPlacement() const;

    // Hides the frame, runs OnDestroy, destroys the view and reports
    // windowDestroyed; the object itself goes when control returns to the
    // event loop.
    void DestroyWindow();
    bool IsDestroyed() const { return m_destroyed; }

    // Commands go to the active view, the document, the frame's own map and
    // the application, in that order, until one takes them.
    bool ExecuteCommand(UINT id) override;
    bool HasCommandHandler(UINT id) const override;
    bool UpdateCommandUI(CCmdUI& ui) const override;
    // A command's enabling rule, or, without one, whether any target handles it.
    bool IsCommandEnabled(UINT id);
    // Runs the command when it is enabled; false when it was dropped.
    bool RunCommand(UINT id);

    QAction* FindMenuItem(UINT id) const;
    QMenu* FindMenuOf(UINT id) const;
    // The menu that holds the command's item, and the item.
    std::pair<QMenu*, QAction*> FindCommand(UINT id) const;
    // What opening the menu does: the recent-file items, then every item's
    // enabling rule.
    void UpdateMenu(QMenu* menu);

    // Files dropped on the frame or any of its controls are opened one after
    // another once the drop is over.
    void DragAcceptFiles(bool accept = true) { m_acceptFiles = accept; }
    void OnDropFiles(const QStringList& paths);

    // The save prompt at the end of the desktop session; false refuses it.
    bool OnQueryEndSession();
    // The close button, the system menu's close and Exit.
    void OnClose();

Q_SIGNALS:
    void windowDestroyed(CFrameWnd* frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The frame's own commands.
    CCommandMap m_commands;

private:
    bool IsOwnWidget(QObject* o) const;
    // The view and the document, the targets before the frame's own.
    std::vector<CCmdTarget*> CommandTargets() const;
    void UpdateRecentFileItems(QMenu* menu);

    CFrameOwner* m_app = nullptr;
    CView* m_view = nullptr;
    QPointer<QWidget> m_viewWidget;
    AccelTableDef m_accelerators;
    bool m_acceptFiles = false;
    bool m_destroyed = false;
};
