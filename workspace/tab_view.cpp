/*
 * Runs a tab bar with one dialog page per tab, of which the selected one is shown. m_pages,
 * m_pageIds and m_savedFocus are parallel lists indexed by tab, and a page may be null. A click or
 * shortcut reaches OnTabCtrlCurrentChanged, which leaves the old page through OnSelChanging and
 * enters the new one through OnSelChange. Changes made by the code itself raise m_programmatic, so
 * that path ignores them. Each switch saves the focus of the page being left and restores that of
 * the page being entered.
 */
#include "workspace/tab_view.h"

#include "workspace/tab_page.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <new>
#include <utility>

namespace {

constexpr int kMargin = 4;

// The first child window of a page: its first control in template order.
QWidget* FirstChildWindow(QWidget* page)
{
    // Children that are windows of their own, such as dialogs, are passed over.
    for (QObject* child : page->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            return w;
    return nullptr;
}

} // namespace

CTabView::CTabView(QWidget* parent) : QWidget(parent)
{
    // Like a tab control, a click takes no focus; the focus given to the
    // view passes on to the selected page.
    setFocusPolicy(Qt::NoFocus);
    m_tabCtrl = new QTabBar(this);
    // The bar's own base line is off because paintEvent draws the frame around the page.
    m_tabCtrl->setDrawBase(false);
    m_tabCtrl->setExpanding(false);
    connect(m_tabCtrl, &QTabBar::currentChanged, this, &CTabView::OnTabCtrlCurrentChanged);
    PositionTabCtrl();
    // A tab control's keys between its tabs, wherever the focus is in the
    // view; they change the tab as a click on it does.
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { StepTab(step); });
    }
}

// Wraps at both ends: with 3 tabs, a step of -1 from tab 0 gives (0 - 1 + 3) % 3 = 2.
// m_programmatic is not raised, so the page hooks run as they do for a click.
void CTabView::StepTab(int step)
{
    const int n = m_tabCtrl->count();
    if (n > 1)
        m_tabCtrl->setCurrentIndex((m_tabCtrl->currentIndex() + step + n) % n);
}

// By now a derived class's part is gone, so OnDestroyPage resolves to the empty one here. A
// derived class that needs its own hook called must run DestroyPages in its own destructor; this
// second call then finds no pages.
CTabView::~CTabView() { DestroyPages(); }

void CTabView::OnControlNotify(int, ControlNotify) { }

bool CTabView::OnInitPage(int, UINT) { return true; }

void CTabView::OnActivatePage(int, UINT) { }
void CTabView::OnDeactivatePage(int, UINT) { }
void CTabView::OnDestroyPage(int, UINT) { }

int CTabView::InsertTabItem(int index, const QString& label)
{
    // QTabBar reports a current change when its first tab goes in, before the page exists. The
    // counter silences that report, and m_shownSel is then brought up to date by hand.
    ++m_programmatic;
    const int at = m_tabCtrl->insertTab(index, label);
    --m_programmatic;
    m_shownSel = m_tabCtrl->currentIndex();
    PositionTabCtrl();
    return at;
}

CTabPage* CTabView::NewPage() { return new (std::nothrow) CTabPage; }

void CTabView::RemoveTabItem(int index)
{
    ++m_programmatic;
    m_tabCtrl->removeTab(index);
    --m_programmatic;
    m_shownSel = m_tabCtrl->currentIndex();
    PositionTabCtrl();
}

void CTabView::SelectTab(int index)
{
    ++m_programmatic;
    m_tabCtrl->setCurrentIndex(index);
    --m_programmatic;
    m_shownSel = m_tabCtrl->currentIndex();
}

bool CTabView::IsValidIndex(int index) const
{
    // Both counts matter: while AddPage runs, the bar already has the new tab but m_pages does
    // not, and the index is not yet valid.
    return index >= 0 && index < m_tabCtrl->count() && std::size_t(index) < m_pages.size();
}

// Appends a tab and returns its index, or -1 with the tab taken out again when the page cannot be
// made. A templateId of 0 adds a tab with a null page, which still takes a slot in each list so
// that the indexes agree.
int CTabView::AddPage(const QString& label, UINT id, UINT templateId)
{
    const int n = m_tabCtrl->count();
    if (InsertTabItem(n, label) < 0)
        return -1;

    if (templateId == 0) {
        m_pages.emplace_back();
        m_pageIds.push_back(id);
        OnInitPage(n, id);
        m_savedFocus.emplace_back();
        return n;
    }

    CTabPage* page = NewPage();
    if (!page) {
        RemoveTabItem(n);
        return -1;
    }
    if (!page->Create(templateId, this)) {
        RemoveTabItem(n);
        delete page;
        return -1;
    }

    m_pages.emplace_back(page);
    m_pageIds.push_back(id);
    connect(page, &CDialog::controlNotified, this, &CTabView::OnControlNotify);
    if (page->parentWidget() != this)
        page->setParent(this);

    if (width() > 0 && height() > 0)
        LayoutPage(n, width(), height());

    // True from OnInitPage lets the page start at its first control. False means that the hook has
    // placed the focus itself, so the widget holding it now is remembered.
    if (OnInitPage(n, id))
        m_savedFocus.emplace_back(FirstChildWindow(page));
    else
        m_savedFocus.emplace_back(QApplication::focusWidget());

    // Later pages stay hidden, as Create left them, until they are selected.
    if (n == 0)
        page->show();
    return n;
}

// Switches pages from code without calling OnDeactivatePage or OnActivatePage; those hooks belong
// to changes made by the user. Selecting the current tab succeeds and does nothing.
bool CTabView::SetActivePage(int index)
{
    if (!IsValidIndex(index))
        return false;
    const int cur = GetActiveIndex();
    if (cur == index)
        return true;
    if (IsValidIndex(cur) && m_pages[std::size_t(cur)]) {
        // Saved before the page is hidden, since hiding it moves the focus elsewhere.
        SaveFocus(cur);
        m_pages[std::size_t(cur)]->hide();
    }
    SelectTab(index);
    if (CTabPage* page = m_pages[std::size_t(index)]) {
        RestoreFocus(index);
        LayoutPage(index, width(), height());
        page->show();
    }
    return true;
}

int CTabView::GetActiveIndex() const { return m_tabCtrl->currentIndex(); }

CTabPage* CTabView::GetPage(int index) const
{
    return IsValidIndex(index) ? m_pages[std::size_t(index)].data() : nullptr;
}

bool CTabView::HasFocusSlot(int index) const
{
    // While OnInitPage runs, the new tab has no saved focus yet.
    return IsValidIndex(index) && std::size_t(index) < m_savedFocus.size();
}

QWidget* CTabView::GetSavedFocus(int index) const
{
    return HasFocusSlot(index) ? m_savedFocus[std::size_t(index)].data() : nullptr;
}

void CTabView::SaveFocus(int index)
{
    if (HasFocusSlot(index))
        m_savedFocus[std::size_t(index)] = QApplication::focusWidget();
}

void CTabView::RestoreFocus(int index)
{
    QWidget* focus = GetSavedFocus(index);
    if (focus && focus != this)
        focus->setFocus();
}

// Leaves a margin on all sides and a band for the tabs. In a 400 by 300 view with tabs 24 high on
// top, the page is at (4, 28) and measures 392 by 268; with the tabs at the bottom it has the same
// size at (4, 4). Without tabs the band is 0.
QRect CTabView::PageRect(int index, int cx, int cy) const
{
    const QRect item = index >= 0 && index < m_tabCtrl->count() ? m_tabCtrl->tabRect(index) : QRect();
    const int rows = 1;
    if (m_tabStyle & TCS_VERTICAL) {
        const int band = m_tabCtrl->count() > 0 ? rows * item.width() : 0;
        const int x = (m_tabStyle & TCS_RIGHT) ? kMargin : band + kMargin;
        return QRect(x, kMargin, cx - band - 2 * kMargin, cy - 2 * kMargin);
    }
    const int band = m_tabCtrl->count() > 0 ? rows * item.height() : 0;
    const int y = (m_tabStyle & TCS_BOTTOM) ? kMargin : band + kMargin;
    return QRect(kMargin, y, cx - 2 * kMargin, cy - band - 2 * kMargin);
}

void CTabView::LayoutPage(int index, int cx, int cy)
{
    if (!IsValidIndex(index))
        return;
    CTabPage* page = m_pages[std::size_t(index)];
    if (!page)
        return;
    // The computed size goes on unchanged; Qt takes a negative one as empty.
    page->setGeometry(PageRect(index, cx, cy));
}

QRect CTabView::AdjustRect(const QRect& client) const
{
    const int sel = GetActiveIndex();
    const QRect r = PageRect(sel >= 0 ? sel : 0, client.width(), client.height());
    return r.translated(client.topLeft());
}

void CTabView::SetTabStyle(DWORD style)
{
    // In Win32, TCS_RIGHT and TCS_BOTTOM are the same bit, read by whether TCS_VERTICAL is set, so
    // this mask keeps the right-hand style too.
    m_tabStyle = style & (TCS_BOTTOM | TCS_VERTICAL);
    if (m_tabStyle & TCS_VERTICAL)
        m_tabCtrl->setShape((m_tabStyle & TCS_RIGHT) ? QTabBar::RoundedEast : QTabBar::RoundedWest);
    else
        m_tabCtrl->setShape((m_tabStyle & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    PositionTabCtrl();
    LayoutPage(GetActiveIndex(), width(), height());
    update();
}

void CTabView::PositionTabCtrl()
{
    const QSize hint = m_tabCtrl->sizeHint();
    if (m_tabStyle & TCS_VERTICAL) {
        const int x = (m_tabStyle & TCS_RIGHT) ? width() - hint.width() : 0;
        m_tabCtrl->setGeometry(x, 0, hint.width(), height());
    } else {
        const int y = (m_tabStyle & TCS_BOTTOM) ? height() - hint.height() : 0;
        m_tabCtrl->setGeometry(0, y, width(), hint.height());
    }
}

// Replays a change in the order a tab control reports it. Going from tab 0 to 2, the bar is set
// back to 0 for OnSelChanging(0), then set to 2 for OnSelChange(2), so GetActiveIndex gives the
// matching tab in both.
void CTabView::OnTabCtrlCurrentChanged(int index)
{
    if (m_programmatic)
        return;
    const int old = m_shownSel;
    if (old == index)
        return;
    // The tab control has already moved on; put the old selection back while
    // the tab being left is told, as before a change.
    if (old >= 0 && old < m_tabCtrl->count()) {
        SelectTab(old);
        OnSelChanging(old);
    }
    SelectTab(index);
    OnSelChange(GetActiveIndex());
}

void CTabView::OnSelChanging(int cur)
{
    if (!IsValidIndex(cur))
        return;
    // The hook runs while the page is still visible and before its focus is saved, so a focus
    // change made there is the one remembered.
    OnDeactivatePage(cur, m_pageIds[std::size_t(cur)]);
    if (CTabPage* page = m_pages[std::size_t(cur)]) {
        SaveFocus(cur);
        page->hide();
    }
}

void CTabView::OnSelChange(int cur)
{
    if (!IsValidIndex(cur))
        return;
    if (CTabPage* page = m_pages[std::size_t(cur)]) {
        RestoreFocus(cur);
        // Resizing lays out only the active page, so this one may still have the geometry of an
        // older window size.
        LayoutPage(cur, width(), height());
        page->show();
    }
    OnActivatePage(cur, m_pageIds[std::size_t(cur)]);
}

void CTabView::DestroyPages()
{
    // Goes from last to first, calling each hook while its page and all earlier ones still exist.
    for (std::size_t i = m_pageIds.size(); i-- > 0;) {
        OnDestroyPage(int(i), m_pageIds[i]);
        delete m_pages[i].data();
    }
    m_pages.clear();
    m_savedFocus.clear();
    m_pageIds.clear();
    // Removing tabs moves the bar's current index; the counter keeps those moves from being
    // handled as user changes when the lists are already empty.
    ++m_programmatic;
    while (m_tabCtrl->count() > 0)
        m_tabCtrl->removeTab(m_tabCtrl->count() - 1);
    --m_programmatic;
    m_shownSel = -1;
}

void CTabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PositionTabCtrl();
    LayoutPage(GetActiveIndex(), event->size().width(), event->size().height());
}

void CTabView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    RestoreFocus(GetActiveIndex());
}

void CTabView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    SaveFocus(GetActiveIndex());
}

void CTabView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    // The frame lies 2 pixels outside the page, within the margin of 4, so the page does not cover
    // it.
    opt.rect = AdjustRect(rect()).adjusted(-2, -2, 2, 2);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}
