/*
 * Checks how CTabPage builds its controls from a dialog template and how it passes on what they
 * report. The template cases create a page on a bare parent and compare its children with expected
 * tables, converting dialog units by the page's own font. The forwarding cases put a page in a
 * recording view, send real key events to its edit and read the view's lists of commands and
 * notices. The last test calls the page's handlers directly under a parent with known answers.
 */
#include "framework/control_id.h"
#include "framework/dialog_template.h"
#include "framework/edit.h"
#include "recording_tab_view.h"
#include "resources/dialog_templates.h"

#include <QApplication>
#include <QFrame>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The rectangle is in dialog units: horizontally quarters of the base width, vertically eighths of
// the base height.
struct ExpectedControl
{
    int id;
    DlgControlKind kind;
    QRect units;
    DWORD style;
};

struct TemplateCase
{
    unsigned id;
    QSize units;
    std::vector<ExpectedControl> controls;
};

class PageTemplateTest : public ::testing::TestWithParam<TemplateCase>
{ };

// Children in template order, with identifiers, styles and places converted
// from the template font's base units.
TEST_P(PageTemplateTest, BuildsTheControlsInTemplateOrder)
{
    const TemplateCase& c = GetParam();
    // Declared before the page so that it is destroyed after it; the other way round, the parent
    // would delete a child that lives on the stack.
    QWidget parent;
    CTabPage page;
    ASSERT_TRUE(page.Create(c.id, &parent));
    EXPECT_TRUE(page.isHidden());
    // Pixel sizes depend on the font in use, so the expected places are computed from the page's
    // font and not written as constants.
    const DialogBaseUnits base = BaseUnitsOf(page.font());
    ASSERT_GT(base.cx, 0);
    EXPECT_EQ(page.size(), MapDialogRect(QRect(QPoint(), c.units), base).size());

    // Direct children only: an edit has a viewport and scroll bars of its own, which would upset
    // the count. They come in creation order, which is what ties them to the template's order.
    const QList<QWidget*> children = page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), qsizetype(c.controls.size()));
    for (std::size_t i = 0; i < c.controls.size(); ++i) {
        const ExpectedControl& e = c.controls[i];
        QWidget* w = children[qsizetype(i)];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(GetControlId(w), e.id);
        EXPECT_EQ(GetStyle(w), e.style);
        EXPECT_EQ(w->geometry(), MapDialogRect(e.units, base));
        // The page stays hidden, so isVisible would be false for its controls; isHidden tells
        // whether the control itself was shown.
        EXPECT_FALSE(w->isHidden());
        EXPECT_NE(w->focusPolicy(), Qt::StrongFocus); // no tab stops
        if (e.kind == DlgControlKind::Edit) {
            auto* edit = qobject_cast<QPlainTextEdit*>(w);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
            EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            EXPECT_EQ(edit->isReadOnly(), bool(e.style & ES_READONLY));
        } else {
            ASSERT_NE(qobject_cast<QFrame*>(w), nullptr);
            // SS_NOTIFY statics take the mouse; the others let it through.
            EXPECT_EQ(w->testAttribute(Qt::WA_TransparentForMouseEvents), !(e.style & SS_NOTIFY));
        }
    }
}

// The styles cover both sides of the checks above: of the two edits only 0x50B01884 has the
// ES_READONLY bit 0x800, and of the statics only 0x50000007 lacks the SS_NOTIFY bit 0x100.
INSTANTIATE_TEST_SUITE_P(Pages, PageTemplateTest,
    ::testing::Values(TemplateCase{130, {122, 84},
                          {{1004, DlgControlKind::Edit, {7, 29, 108, 25}, 0x50B01084},
                              {1000, DlgControlKind::Static, {7, 7, 20, 20}, 0x50000104},
                              {1003, DlgControlKind::Static, {95, 7, 20, 20}, 0x50000104},
                              {1002, DlgControlKind::Static, {7, 57, 20, 20}, 0x50000104},
                              {1001, DlgControlKind::Static, {95, 57, 20, 20}, 0x50000104}}},
        TemplateCase{131, {108, 58}, {{1007, DlgControlKind::Static, {7, 7, 94, 44}, 0x50000007}}},
        TemplateCase{132, {135, 68}, {{1005, DlgControlKind::Edit, {7, 7, 121, 54}, 0x50B01884}}}),
    [](const auto& info) { return std::to_string(info.param.id); });

TEST(DialogUnits, ConvertWithRounding)
{
    // 7*7/4 = 12.25 gives 12, 29*15/8 = 54.375 gives 54, 108*7/4 is exactly 189, and 25*15/8 =
    // 46.875 gives 47; a height cut down to 46 would fail.
    EXPECT_EQ(MapDialogRect(QRect(7, 29, 108, 25), {7, 15}), QRect(12, 54, 189, 47));
    EXPECT_EQ(MapDialogRect(QRect(0, 0, 4, 8), {8, 16}), QRect(0, 0, 8, 16));
}

TEST(TabPageCreate, UnknownTemplateFails)
{
    QWidget parent;
    CTabPage page;
    EXPECT_FALSE(page.Create(999u, &parent));
}

struct PageForwardingTest : ::testing::Test
{
    std::unique_ptr<CRecordingTabView> view = std::make_unique<CRecordingTabView>();
    CEdit edit;
    CTabPage* page = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(view->AddPage(QStringLiteral("a"), 130, 130), 0);
        page = view->GetPage(0);
        // Attaches to the edit that the page has already made, so the page must be added first.
        ASSERT_TRUE(edit.SubclassDlgItem(1004, page));
        view->resize(400, 300);
        view->show();
        QApplication::setActiveWindow(view.get());
        // Keyboard focus takes effect only in the active window, so the wait comes before
        // setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        edit.GetWidget()->setFocus();
        // Drops what the set-up itself caused, so that each test sees only its own input.
        view->commands.clear();
        view->notices.clear();
    }
    // Detaches the wrapper while its control still exists; the view deletes the control later,
    // with the page.
    void TearDown() override { edit.UnsubclassWindow(); }
};

TEST_F(PageForwardingTest, TypingNotifiesAChangeWithTheEditsIdentifier)
{
    using Notice = CRecordingTabView::Notice;
    QTest::keyClick(edit.GetWidget(), Qt::Key_A);
    ASSERT_FALSE(view->notices.empty());
    EXPECT_EQ(view->notices.front(), (Notice{IDC_TEXT_EDIT, ControlNotify::Change}));
    EXPECT_TRUE(view->commands.empty());

    view->notices.clear();
    // Text set by the program must stay silent, unlike the typed key; the list was emptied first
    // so that the key's notice does not count.
    edit.SetWindowText("program text");
    EXPECT_TRUE(view->notices.empty());
}

TEST_F(PageForwardingTest, EscapeBecomesCancelAndThePageStays)
{
    QTest::keyClick(edit.GetWidget(), Qt::Key_Escape);
    // Comparing the whole vector also proves that the key gave one command and no more.
    EXPECT_EQ(view->commands, std::vector<WPARAM>{MAKEWPARAM(IDCANCEL, 0)});
    EXPECT_TRUE(page->isVisible());
}

TEST_F(PageForwardingTest, EnterInTheEditIsANewLineNotOk)
{
    QTest::keyClick(edit.GetWidget(), Qt::Key_Return);
    EXPECT_EQ(edit.GetLineCount(), 2);
    EXPECT_TRUE(view->commands.empty());
    // How many notices come is left open; whatever comes must be a change of this edit.
    for (const CRecordingTabView::Notice& n : view->notices)
        EXPECT_EQ(n, (CRecordingTabView::Notice{IDC_TEXT_EDIT, ControlNotify::Change}));
    EXPECT_TRUE(page->isVisible());
}

// A target that answers notifications and events with fixed results.
class CAnsweringParent : public QWidget, public CCmdTarget
{
public:
    std::vector<int> codes;
    // The answer depends on wParam, so 41 coming back as 42 shows that both the argument and the
    // result pointer got through.
    bool OnNotify(WPARAM wParam, LPARAM, LRESULT* pResult) override
    {
        *pResult = LRESULT(wParam) + 1;
        return true;
    }
    // Accepts whatever it gets, so a false result seen by the test must come from the page, not
    // from here.
    bool OnCmdMsg(UINT, int nCode, void*) override
    {
        codes.push_back(nCode);
        return true;
    }
};

TEST(TabPageForwarding, NotificationsAndEventsReachTheParent)
{
    CAnsweringParent parent;
    CTabPage page;
    ASSERT_TRUE(page.Create(131u, &parent));
    LRESULT result = 0;
    EXPECT_TRUE(page.OnNotify(41, 0, &result));
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(page.OnCmdMsg(1007, CN_EVENT, nullptr));
    // The command is refused by the page itself: the parent would have accepted it, and its list
    // below holds the event alone.
    EXPECT_FALSE(page.OnCmdMsg(1007, CN_COMMAND, nullptr));
    EXPECT_EQ(parent.codes, std::vector<int>{CN_EVENT});
}

} // namespace
