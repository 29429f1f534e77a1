#pragma once

#include "core_base/win_types.h"
#include "framework/dialog.h"
#include "framework/view.h"
#include "framework/window_styles.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class CTabPage;
class QTabBar;

constexpr DWORD TCS_BOTTOM = 0x0002;
constexpr DWORD TCS_RIGHT = 0x0002;
constexpr DWORD TCS_VERTICAL = 0x0080;

// A view made of a tab control whose tabs each own at most one page built
// from a dialog template. It keeps the pages, their saved focus and their
// identifiers in step with the tabs, shows and hides pages as the selection
// changes, and tells a derived class about every page's life through the
// four hooks.
//
// A derived class's hooks cannot run from this class's destructor: a derived
// view calls DestroyPages() in its own teardown.
class CTabView : public QWidget, public CView
{
    Q_OBJECT
public:
    explicit CTabView(QWidget* parent = nullptr);
    ~CTabView() override;

    // The index of the new tab, or -1 with everything as before. templateId 0
    // adds a tab without a page.
    int AddPage(const QString& label, UINT id, UINT templateId);
    // Selects from program code: no hook runs. False when out of range.
    bool SetActivePage(int index);
    int GetActiveIndex() const;
    CTabPage* GetPage(int index) const;
    void LayoutPage(int index, int cx, int cy);

    // Runs OnDestroyPage for every tab from the last to the first, each before
    // its page is destroyed, then empties the tabs. Idempotent.
    void DestroyPages();

    QTabBar* GetTabCtrl() const { return m_tabCtrl; }
    DWORD GetTabStyle() const { return m_tabStyle; }
    // TCS_BOTTOM, TCS_VERTICAL and TCS_RIGHT: the side the tabs stand on.
    void SetTabStyle(DWORD style);
    // The display area for the pages within the client rectangle client,
    // by the same rule that places the selected page.
    QRect AdjustRect(const QRect& client) const;
    // The window a tab's page gives the focus to when shown again.
    QWidget* GetSavedFocus(int index) const;

protected:
    // A change notice from a control on one of the pages, with the
    // control's identifier, as if the control were the view's own.
    virtual void OnControlNotify(int id, ControlNotify code);

    virtual bool OnInitPage(int index, UINT id);
    virtual void OnActivatePage(int index, UINT id);
    virtual void OnDeactivatePage(int index, UINT id);
    virtual void OnDestroyPage(int index, UINT id);

    // The tab control's item insertion and the page allocation, apart so
    // that their failures can be exercised: -1 and null mean failure.
    virtual int InsertTabItem(int index, const QString& label);
    virtual CTabPage* NewPage();

    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnTabCtrlCurrentChanged(int index);
    void OnSelChanging(int cur);
    void OnSelChange(int cur);
    void SelectTab(int index);
    // The next tab (step 1) or the previous (-1), round, as the user's choice.
    void StepTab(int step);
    void RemoveTabItem(int index);
    void PositionTabCtrl();
    QRect PageRect(int index, int cx, int cy) const;
    bool IsValidIndex(int index) const;
    bool HasFocusSlot(int index) const;
    void SaveFocus(int index);
    void RestoreFocus(int index);

    QTabBar* m_tabCtrl = nullptr;
    DWORD m_tabStyle = 0;
    std::vector<QPointer<CTabPage>> m_pages;
    std::vector<QPointer<QWidget>> m_savedFocus;
    std::vector<UINT> m_pageIds;
    // The selection as this view last saw it, and a guard for the tab
    // control's own signal while the program changes the selection.
    int m_shownSel = -1;
    int m_programmatic = 0;
};
