/*
 * Puts the program's menu and key table on a frame over a fake view, then checks which commands
 * the menu offers, which ones keys run, and what is left when no view can be made. The fixture
 * starts an application in a temporary folder, and its view factory hands the view back to the
 * test through m_view. FakeView notes the ids it handles in m_ran and lets m_copyEnabled decide
 * whether copy is allowed, so a test flips the flag, sends input and reads the record.
 */
#include "framework/command_map.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/frame_wnd.h"
#include "framework/view.h"
#include "framework/win_app.h"
#include "resources/command_ids.h"
#include "resources/main_accelerators.h"
#include "resources/main_menu.h"
#include "resources/strings.h"
#include "support/menu_driver.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The program's menu bar and keys on a plain frame.
FrameResources ProgramFrame() { return FrameResources{&MainMenu(), &MainAccelerators(), QString()}; }

// A view with a text edit that handles copy under a rule the test switches.
class FakeView : public QWidget, public CView
{
public:
    explicit FakeView(QWidget* parent) : QWidget(parent), m_edit(new QPlainTextEdit(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_edit);
        // The handler records the id and leaves the clipboard alone, so a test can tell it from
        // the text edit's own copy.
        m_map.OnCommand(ID_EDIT_COPY, [this](UINT id) { m_ran.push_back(id); });
        m_map.OnUpdate(ID_EDIT_COPY, [this](CCmdUI& ui) { ui.Enable(m_copyEnabled); });
        // Select All gets a handler but no update rule: having a handler is then enough to enable
        // the item.
        m_map.OnCommand(ID_EDIT_SELECT_ALL, [this](UINT id) { m_ran.push_back(id); });
    }
    const CCommandMap* GetCommandMap() const override { return &m_map; }

    QPlainTextEdit* m_edit;
    CCommandMap m_map;
    bool m_copyEnabled = true;
    std::vector<UINT> m_ran;
};

class FrameRouting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_app = std::make_unique<CWinApp>((m_dir.path() + "/tintwr").toStdString());
        m_app->SetAppName(QString::fromUtf8(strings::kAppTitle));
        m_app->SetPrompts(&m_prompts);
        m_app->UseSettingsFileBesideExecutable();
        m_app->AddDocTemplate(std::make_unique<CSingleDocTemplate>(
            ProgramFrame(), QString::fromUtf8(strings::kDocString), [] { return new CDocument; },
            [] { return new CFrameWnd; },
            [this](QWidget* parent) {
                // The widget belongs to its parent, so m_view is a borrowed pointer that dies with
                // the window.
                m_view = new FakeView(parent);
                return static_cast<QWidget*>(m_view);
            }));
        m_app->OnFileNew();
        m_frame = m_app->GetMainWnd();
        ASSERT_NE(m_frame, nullptr);
        // Focus takes hold in the active window, so activation comes first.
        QApplication::setActiveWindow(m_frame);
        m_view->m_edit->setFocus();
    }
    void TearDown() override
    {
        // Widgets released with deleteLater() wait for an event loop that does not run here, so
        // their deletion is delivered by hand.
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool MenuItemEnabled(UINT id) { return OpenMenuFor(*m_frame, id); }

    QTemporaryDir m_dir;
    CScriptedPrompts m_prompts;
    std::unique_ptr<CWinApp> m_app;
    CFrameWnd* m_frame = nullptr;
    FakeView* m_view = nullptr;
};

TEST_F(FrameRouting, MenuGraysWhatNoTargetHandlesAndAsksEachRule)
{
    struct Case
    {
        UINT id;
        bool enabled;
    } cases[] = {
        {ID_EDIT_COPY, true}, // view rule
        {ID_EDIT_SELECT_ALL, true}, // view handler, no rule
        {ID_EDIT_CUT, false}, // nobody
        {ID_HTML_FONT, false}, {ID_APP_EXIT, true}, // application
        {ID_FILE_MRU_FILE1, false}, // empty list
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuItemEnabled(c.id), c.enabled) << c.id;

    // MenuItemEnabled() opens the menu again, so the changed rule is asked afresh.
    m_view->m_copyEnabled = false;
    EXPECT_FALSE(MenuItemEnabled(ID_EDIT_COPY));
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_NEXT_PANE));
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_PREV_PANE));
}

TEST_F(FrameRouting, KeysRunTheirCommandBeforeTheControlAndOnlyWhenEnabled)
{
    m_view->m_edit->setPlainText(QStringLiteral("abc"));
    m_view->m_edit->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("before"));

    QTest::keyClick(m_view->m_edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(m_view->m_ran, std::vector<UINT>{UINT(ID_EDIT_COPY)});
    // The edit's own copy never ran.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    m_view->m_copyEnabled = false;
    // Ctrl+Insert is a second key for copy. With the rule off, the record stays at the one entry
    // that Ctrl+C left.
    QTest::keyClick(m_view->m_edit, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(m_view->m_ran.size(), 1u);

    // F6 has no handler: dropped, and the key does not reach the edit either.
    QTest::keyClick(m_view->m_edit, Qt::Key_F6);
    QTest::keyClick(m_view->m_edit, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(m_view->m_ran.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), m_view->m_edit);

    // A key outside the table reaches the edit.
    QTest::keyClick(m_view->m_edit, Qt::Key_X);
    // "abc" was still selected, so the typed x replaces it.
    EXPECT_EQ(m_view->m_edit->toPlainText(), QStringLiteral("x"));
}

TEST_F(FrameRouting, MenuItemRunsThroughItsRule)
{
    QAction* copy = m_frame->FindMenuItem(ID_EDIT_COPY);
    ASSERT_TRUE(MenuItemEnabled(ID_EDIT_COPY));
    // The rule changed while the menu was open: the command is dropped.
    m_view->m_copyEnabled = false;
    // trigger() does nothing on a disabled action. Opening the menu left this one enabled, so it
    // is the second asking of the rule that drops the command.
    copy->trigger();
    EXPECT_TRUE(m_view->m_ran.empty());
    m_view->m_copyEnabled = true;
    copy->trigger();
    EXPECT_EQ(m_view->m_ran, std::vector<UINT>{UINT(ID_EDIT_COPY)});
}

TEST_F(FrameRouting, FailingToMakeTheViewReportsAndLeavesNoWindow)
{
    // A second application with its own prompts, so that its message is not mixed with those of
    // the fixture.
    CWinApp app((m_dir.path() + "/other").toStdString());
    app.SetAppName(QString::fromUtf8(strings::kAppTitle));
    CScriptedPrompts prompts;
    app.SetPrompts(&prompts);
    app.AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        ProgramFrame(), QString::fromUtf8(strings::kDocString), [] { return new CDocument; },
        [] { return new CFrameWnd; }, [](QWidget*) { return nullptr; }));
    app.OnFileNew();
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    // One message is expected: a failure reported at two levels would give two records.
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。"));
    EXPECT_EQ(prompts.Records()[0].caption, QStringLiteral("Velmor Tintwright"));
    EXPECT_EQ(prompts.Records()[0].icon, MsgIcon::Exclamation);
}

} // namespace
