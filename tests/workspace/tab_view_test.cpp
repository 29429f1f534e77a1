/*
 * Checks how CTabView keeps tabs, pages, hooks and keyboard focus in step, from adding pages
 * through switching and layout to destroying them. Tests act on the view through a recording
 * subclass and compare its list of calls, which they clear after the set-up so that it holds only
 * the step under test. A switch is made either by a mouse click on the tab bar, which runs the
 * hooks, or by SetActivePage, which does not. Tests that read or move the focus first show and
 * activate the window, since focus has no effect before that.
 */
#include "framework/control_id.h"
#include "recording_tab_view.h"
#include "resources/dialog_templates.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using Call = CRecordingTabView::Call;

// Identifiers of pages that are not the program's: one added without a
// template, one whose adding fails, and a template that does not exist.
constexpr UINT kUntemplatedPage = 7;
// Used only in calls to AddPage that must fail, so it should never turn up in a recorded hook.
constexpr UINT kFailedPage = 140;
constexpr UINT kUnknownTemplate = 999;

struct TabViewTest : ::testing::Test
{
    std::unique_ptr<CRecordingTabView> view = std::make_unique<CRecordingTabView>();

    // The order fixes the indexes 0, 1 and 2 that the tests use. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void AddThreePages()
    {
        ASSERT_EQ(view->AddPage(QStringLiteral("a"), IDD_EDIT_PAGE, IDD_EDIT_PAGE), 0);
        ASSERT_EQ(view->AddPage(QStringLiteral("b"), IDD_PREVIEW_PAGE, IDD_PREVIEW_PAGE), 1);
        ASSERT_EQ(view->AddPage(QStringLiteral("c"), IDD_SOURCE_PAGE, IDD_SOURCE_PAGE), 2);
    }
    void ShowActive()
    {
        view->resize(400, 300);
        view->show();
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    // Sends a real mouse click to the middle of the tab, so the view learns of the change as it
    // would from a user. The tab must be laid out, hence ShowActive first.
    void ClickTab(int index)
    {
        QTabBar* bar = view->GetTabCtrl();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    QWidget* Control(int page, int id) { return GetDlgItem(view->GetPage(page), id); }
};

// The hooks of a switch from one tab to another whose pages both exist:
// the old page still shown at deactivation, the new one at activation.
std::vector<Call> Switch(int from, UINT fromId, int to, UINT toId)
{
    // Besides the page's own index, the last field of each record differs: from while
    // deactivating, to while activating. Switch(0, a, 1, b) thus expects selected index 0 and then
    // 1.
    return {{"deactivate", from, fromId, true, true, from}, {"activate", to, toId, true, true, to}};
}

TEST_F(TabViewTest, ThreePagesOnlyFirstShownAndSelected)
{
    // The pages are added while the view is hidden, so their init records say not shown. The first
    // record already has active index 0: the first tab is selected before its hook runs, and later
    // tabs leave that selection alone.
    AddThreePages();
    ShowActive();
    EXPECT_EQ(view->GetActiveIndex(), 0);
    EXPECT_TRUE(view->GetPage(0)->isVisible());
    EXPECT_FALSE(view->GetPage(1)->isVisible());
    EXPECT_FALSE(view->GetPage(2)->isVisible());
    EXPECT_EQ(view->GetPage(3), nullptr);
    EXPECT_EQ(view->GetPage(-1), nullptr);
    // OnInitPage ran once per page, with the page already there.
    EXPECT_EQ(view->calls,
        (std::vector<Call>{
            {.hook = "init", .index = 0, .id = IDD_EDIT_PAGE, .pageExists = true, .pageShown = false, .activeIndex = 0},
            {.hook = "init",
                .index = 1,
                .id = IDD_PREVIEW_PAGE,
                .pageExists = true,
                .pageShown = false,
                .activeIndex = 0},
            {.hook = "init",
                .index = 2,
                .id = IDD_SOURCE_PAGE,
                .pageExists = true,
                .pageShown = false,
                .activeIndex = 0}}));
    // The saved focus is set when a page is added, not when it is first left: page 2 has never
    // been shown and already has one.
    EXPECT_EQ(view->GetSavedFocus(0), Control(0, IDC_TEXT_EDIT));
    EXPECT_EQ(view->GetSavedFocus(2), Control(2, IDC_SOURCE_EDIT));
}

TEST_F(TabViewTest, UserTabChangeRunsHooksAroundTheSwitch)
{
    AddThreePages();
    ShowActive();
    QWidget* edit = Control(0, IDC_TEXT_EDIT);
    edit->setFocus();
    view->calls.clear();

    ClickTab(1);
    // Deactivate sees the old tab still selected and its page still shown;
    // activate sees the new page placed and shown.
    EXPECT_EQ(view->calls, Switch(0, IDD_EDIT_PAGE, 1, IDD_PREVIEW_PAGE));
    EXPECT_FALSE(view->GetPage(0)->isVisible());
    EXPECT_EQ(view->GetSavedFocus(0), edit);
    // Page 1 was hidden until now, so its place must have been set by the switch itself.
    EXPECT_EQ(view->GetPage(1)->geometry(), view->AdjustRect(view->rect()));

    view->calls.clear();
    ClickTab(0);
    EXPECT_EQ(view->calls, Switch(1, IDD_PREVIEW_PAGE, 0, IDD_EDIT_PAGE));
    // The edit was saved as the focus of tab 0 when that tab was left, and coming back restores
    // it.
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(TabViewTest, SetActivePageRunsNoHook)
{
    AddThreePages();
    ShowActive();
    QWidget* edit = Control(0, IDC_TEXT_EDIT);
    edit->setFocus();
    view->calls.clear();

    // A switch by the program still swaps the pages and saves and restores focus; only the hooks
    // stay out, as the empty list at the end proves for all the calls in this test.
    EXPECT_TRUE(view->SetActivePage(1));
    EXPECT_TRUE(view->GetPage(1)->isVisible());
    EXPECT_FALSE(view->GetPage(0)->isVisible());
    EXPECT_EQ(view->GetSavedFocus(0), edit);

    // Already selected: the page is not placed again.
    view->GetPage(1)->setGeometry(1, 1, 10, 10);
    EXPECT_TRUE(view->SetActivePage(1));
    EXPECT_EQ(view->GetPage(1)->geometry(), QRect(1, 1, 10, 10));

    EXPECT_TRUE(view->SetActivePage(0));
    EXPECT_EQ(view->GetActiveIndex(), 0);
    EXPECT_TRUE(view->GetPage(0)->isVisible());
    EXPECT_FALSE(view->GetPage(1)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // One past the last tab and a negative index are refused, and the selection stays where it
    // was.
    EXPECT_FALSE(view->SetActivePage(3));
    EXPECT_FALSE(view->SetActivePage(-1));
    EXPECT_EQ(view->GetActiveIndex(), 0);
    EXPECT_TRUE(view->calls.empty());
}

TEST_F(TabViewTest, TabWithoutTemplateHasNoPageAndNoFocus)
{
    ASSERT_EQ(view->AddPage(QStringLiteral("a"), IDD_EDIT_PAGE, IDD_EDIT_PAGE), 0);
    // Template 0 asks for a tab without a page. Adding it still succeeds and runs the init hook,
    // with pageExists false.
    ASSERT_EQ(view->AddPage(QStringLiteral("none"), kUntemplatedPage, 0), 1);
    ShowActive();
    EXPECT_EQ(view->GetPage(1), nullptr);
    EXPECT_EQ(view->GetSavedFocus(1), nullptr);
    EXPECT_EQ(view->calls.back(),
        (Call{.hook = "init",
            .index = 1,
            .id = kUntemplatedPage,
            .pageExists = false,
            .pageShown = false,
            .activeIndex = 0}));
    view->calls.clear();

    ClickTab(1);
    EXPECT_EQ(view->calls,
        (std::vector<Call>{{.hook = "deactivate",
                               .index = 0,
                               .id = IDD_EDIT_PAGE,
                               .pageExists = true,
                               .pageShown = true,
                               .activeIndex = 0},
            {.hook = "activate",
                .index = 1,
                .id = kUntemplatedPage,
                .pageExists = false,
                .pageShown = false,
                .activeIndex = 1}}));
    // The old page is hidden even though no page takes its place.
    EXPECT_FALSE(view->GetPage(0)->isVisible());
}

TEST_F(TabViewTest, InitPageFalseKeepsTheFocusOfTheMoment)
{
    // A child of the view and so in the same window, where it can hold the focus; the view deletes
    // it.
    auto* outside = new QLineEdit(view.get());
    ShowActive();
    outside->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), outside);
    // A false result from the init hook means that the page's own control is not taken as its
    // saved focus; the widget focused at that moment is kept instead. The view is shown before the
    // page is added so that there is such a widget.
    view->initResult = FALSE;
    ASSERT_EQ(view->AddPage(QStringLiteral("a"), IDD_EDIT_PAGE, IDD_EDIT_PAGE), 0);
    EXPECT_EQ(view->GetSavedFocus(0), outside);
}

TEST_F(TabViewTest, DestroyRunsHooksLastToFirstBeforeEachPageGoes)
{
    AddThreePages();
    // A QPointer becomes null when its object is deleted, so the pages' end can be checked without
    // touching freed memory.
    QPointer<CTabPage> pages[] = {view->GetPage(0), view->GetPage(1), view->GetPage(2)};
    view->calls.clear();
    // The records prove the order within each step: pageExists is still true in the hook, so
    // deletion follows it. The active index stays 0 down to the last page.
    view->DestroyPages();
    EXPECT_EQ(view->calls,
        (std::vector<Call>{{.hook = "destroy",
                               .index = 2,
                               .id = IDD_SOURCE_PAGE,
                               .pageExists = true,
                               .pageShown = false,
                               .activeIndex = 0},
            {.hook = "destroy",
                .index = 1,
                .id = IDD_PREVIEW_PAGE,
                .pageExists = true,
                .pageShown = false,
                .activeIndex = 0},
            {.hook = "destroy",
                .index = 0,
                .id = IDD_EDIT_PAGE,
                .pageExists = true,
                .pageShown = false,
                .activeIndex = 0}}));
    for (const auto& p : pages)
        EXPECT_TRUE(p.isNull());
    EXPECT_EQ(view->GetPage(0), nullptr);
    view->calls.clear();
    // A second call finds nothing to destroy and runs no hook. This matters because the recording
    // view's destructor calls DestroyPages again.
    view->DestroyPages();
    EXPECT_TRUE(view->calls.empty());
}

// One way for AddPage to fail. PrintTo makes test output show the case's name in place of the raw
// bytes.
struct AddPageFailure
{
    const char* name;
    UINT templateId;
    bool failInsert;
    bool failAlloc;
    friend void PrintTo(const AddPageFailure& c, std::ostream* os) { *os << c.name; }
};

class AddPageFailureTest : public TabViewTest, public ::testing::WithParamInterface<AddPageFailure>
{ };

TEST_P(AddPageFailureTest, LeavesEverythingAsBefore)
{
    ASSERT_EQ(view->AddPage(QStringLiteral("a"), IDD_EDIT_PAGE, IDD_EDIT_PAGE), 0);
    ShowActive();
    // Counted before the attempt, to catch a page object that was made and then left behind under
    // the view when a later step failed.
    const int childrenBefore = int(view->findChildren<CTabPage*>().size());
    view->calls.clear();
    // Set only after the first page is in, which has to be added normally.
    view->failInsert = GetParam().failInsert;
    view->failAlloc = GetParam().failAlloc;

    EXPECT_EQ(view->AddPage(QStringLiteral("x"), kFailedPage, GetParam().templateId), -1);
    EXPECT_EQ(view->GetTabCtrl()->count(), 1);
    EXPECT_EQ(view->GetActiveIndex(), 0);
    EXPECT_EQ(view->GetPage(1), nullptr);
    EXPECT_EQ(int(view->findChildren<CTabPage*>().size()), childrenBefore);
    // No init hook ran for the failed page, and no destroy hook either.
    EXPECT_TRUE(view->calls.empty());

    // The next page takes the index the failed one would have had.
    view->failInsert = view->failAlloc = false;
    // Index 1 shows that the failure left no gap and no half-made entry.
    EXPECT_EQ(view->AddPage(QStringLiteral("b"), IDD_PREVIEW_PAGE, IDD_PREVIEW_PAGE), 1);
}

// Each case breaks one step and leaves the others able to succeed, so that a failure can be traced
// to that step.
INSTANTIATE_TEST_SUITE_P(Paths, AddPageFailureTest,
    ::testing::Values(
        AddPageFailure{
            .name = "UnknownTemplate", .templateId = kUnknownTemplate, .failInsert = false, .failAlloc = false},
        AddPageFailure{
            .name = "InsertionFails", .templateId = IDD_PREVIEW_PAGE, .failInsert = true, .failAlloc = false},
        AddPageFailure{
            .name = "AllocationFails", .templateId = IDD_PREVIEW_PAGE, .failInsert = false, .failAlloc = true}),
    [](const auto& info) { return std::string(info.param.name); });

// The page keeps a 4-pixel margin inside what the tabs leave over; the tab
// band is the item's extent across the band (the style sheet fixes it).
struct LayoutCase
{
    const char* name;
    DWORD style;
    QRect expected;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class LayoutTest : public TabViewTest, public ::testing::WithParamInterface<LayoutCase>
{ };

TEST_P(LayoutTest, PlacesThePageBesideTheTabBand)
{
    // Fixes the tab's size, which would otherwise depend on the platform's style and font, so that
    // the expected rectangles can be constants.
    view->GetTabCtrl()->setStyleSheet(
        QStringLiteral("QTabBar::tab { margin: 0; padding: 0; border: none; min-width: 30px; max-width: 30px;"
                       " min-height: 20px; max-height: 20px; }"));
    view->SetTabStyle(GetParam().style);
    ASSERT_EQ(view->AddPage(QStringLiteral("a"), IDD_EDIT_PAGE, IDD_EDIT_PAGE), 0);
    ShowActive();
    const QRect item = view->GetTabCtrl()->tabRect(0);
    // Confirms that the style sheet took effect before the layout is judged: vertical tabs take up
    // their width of 30, horizontal ones their height of 20.
    ASSERT_EQ(
        (GetParam().style & TCS_VERTICAL) ? item.width() : item.height(), (GetParam().style & TCS_VERTICAL) ? 30 : 20);

    // The size is passed in, so the result does not depend on the size the window really got.
    // AdjustRect must give the same rectangle as the placing does.
    view->LayoutPage(0, 400, 300);
    EXPECT_EQ(view->GetPage(0)->geometry(), GetParam().expected);
    EXPECT_EQ(view->AdjustRect(QRect(0, 0, 400, 300)), GetParam().expected);
}

// In an area of 400 by 300, tabs on top leave y = 20 + 4 = 24, width 400 - 8 = 392 and height 300
// - 20 - 8 = 272. On the left x = 30 + 4 = 34, width 400 - 30 - 8 = 362 and height 300 - 8 = 292.
// Bottom and right keep those sizes but start at 4, 4.
INSTANTIATE_TEST_SUITE_P(Sides, LayoutTest,
    ::testing::Values(LayoutCase{"Top", 0, QRect(4, 24, 392, 272)},
        LayoutCase{"Bottom", TCS_BOTTOM, QRect(4, 4, 392, 272)},
        LayoutCase{"Left", TCS_VERTICAL, QRect(34, 4, 362, 292)},
        LayoutCase{"Right", TCS_VERTICAL | TCS_RIGHT, QRect(4, 4, 362, 292)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabViewTest, PageAddedToAnEmptyViewIsPlacedByTheNextResize)
{
    view->resize(0, 0);
    ASSERT_EQ(view->AddPage(QStringLiteral("a"), IDD_EDIT_PAGE, IDD_EDIT_PAGE), 0);
    ASSERT_EQ(view->AddPage(QStringLiteral("b"), IDD_PREVIEW_PAGE, IDD_PREVIEW_PAGE), 1);
    const QRect untouched = view->GetPage(1)->geometry();
    // Qt holds back the resize event of a hidden widget until it is shown, so the places are
    // checked only after show.
    view->resize(400, 300);
    view->show();
    EXPECT_EQ(view->GetPage(0)->geometry(), view->AdjustRect(QRect(0, 0, 400, 300)));
    // Only the selected page follows a resize; the other keeps its old geometry until a switch
    // places it.
    EXPECT_EQ(view->GetPage(1)->geometry(), untouched);
}

TEST_F(TabViewTest, FocusOnTheViewGoesToTheSavedFocusAndAClickOnATabTakesNone)
{
    AddThreePages();
    auto* outside = new QLineEdit(view.get());
    ShowActive();
    QWidget* edit = Control(0, IDC_TEXT_EDIT);
    // The view does not keep the focus for itself but hands it on to what the selected tab has
    // saved.
    view->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // The tab being left saves the focus of the moment, wherever it is.
    outside->setFocus();
    ClickTab(1);
    // Had the click moved the focus to the tab bar, the bar would have been saved here.
    EXPECT_EQ(view->GetSavedFocus(0), outside);
    ClickTab(0);
    EXPECT_EQ(QApplication::focusWidget(), outside);
}

} // namespace
