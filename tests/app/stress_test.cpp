#include "app/my_app.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "resources/command_ids.h"
#include "support/menu_driver.h"
#include "support/scripted_prompts.h"
#include "workspace/my_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr int kTimeoutMs = 60000;

// Rounds of what a user does all day, on small and large texts, until
// something breaks; the count can be raised for a longer run.
int Rounds()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TINTWR_STRESS_ROUNDS", &ok);
    return ok && n > 0 ? n : 24;
}

// A text of lines of ASCII and Japanese; every eighth round a large one.
QString TextForRound(int round)
{
    const int lines = round % 8 == 7 ? 3000 : 1 + round % 5 * 7;
    const QString pattern = QString::fromUtf8("Tint あいう漢字ｶﾅ 0123456789 ");
    QString text;
    for (int i = 0; i < lines; ++i) {
        text += pattern.left(1 + (i * 7 + round) % pattern.size()).repeated(1 + i % 3);
        text += QLatin1Char('\n');
    }
    return text;
}

class Stress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_app = std::make_unique<CMyApp>(QFile::encodeName(m_dir.filePath("tintwr")).toStdString());
        m_app->SetPrompts(&m_prompts);
        m_app->SetArguments({QStringLiteral("tintwr")});
        ASSERT_TRUE(m_app->InitInstance());
        Frame()->resize(640, 480);
        QApplication::setActiveWindow(Frame());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    }
    void TearDown() override
    {
        if (m_app && m_app->GetDocTemplate())
            m_app->GetDocTemplate()->CloseAllDocuments();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CFrameWnd* Frame() const { return m_app->GetMainWnd(); }
    CMyView& View() const { return *static_cast<CMyView*>(Frame()->GetActiveView()); }
    CDocument& Doc() const { return *View().GetDocument(); }
    QPlainTextEdit* Edit() const { return View().GetTextEdit().GetSafeHwnd(); }
    QWebEnginePage* Page() const { return View().GetHtmlCtrl().GetBrowser()->page(); }
    std::string PreviewPath() const { return QFile::encodeName(m_dir.filePath("tintwr.tmp")).toStdString(); }

    void Choose(UINT id)
    {
        ASSERT_TRUE(OpenMenuFor(*Frame(), id)) << id;
        Frame()->FindMenuItem(id)->trigger();
        QApplication::setActiveWindow(Frame());
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != Frame())
            target = Edit();
        QTest::keyClick(target, key, mods);
    }
    void SelectTab(int index)
    {
        QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
        QTabBar* bar = View().GetTabCtrl();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(View().GetActiveIndex(), index);
        if (index == CMyView::kPreviewTab) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() > 0; }, kTimeoutMs));
        }
    }
    std::string PreviewBytes() const
    {
        QFile f(QFile::decodeName(PreviewPath().c_str()));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    QTemporaryDir m_dir;
    CScriptedPrompts m_prompts;
    std::unique_ptr<CMyApp> m_app;
};

TEST_F(Stress, PasteEditPreviewSourceCopyNewAndOpenForManyRounds)
{
    const QString project = m_dir.filePath("stress.twr");
    const int rounds = Rounds();
    int done = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        SelectTab(CMyView::kEditTab);
        Edit()->setFocus();

        // Paste, then type and undo.
        QApplication::clipboard()->setText(TextForRound(round));
        Key(Qt::Key_End);
        Key(Qt::Key_V);
        ASSERT_TRUE(Doc().IsModified());
        const std::string pasted = View().GetTextEdit().GetWindowText();
        ASSERT_FALSE(pasted.empty());
        QTest::keyClicks(Edit(), QStringLiteral("xyz"));
        Key(Qt::Key_Z);

        // The preview, the source and the tags.
        SelectTab(CMyView::kPreviewTab);
        const std::string page = PreviewBytes();
        ASSERT_FALSE(page.empty());
        Choose(ID_HTML_REFRESH);
        SelectTab(CMyView::kSourceTab);
        EXPECT_EQ(View().GetSourceEdit().GetWindowText(), PreviewBytes());
        Choose(ID_EDIT_SELECT_ALL);
        Choose(ID_FILE_COPY_TAGS);
        ASSERT_FALSE(QApplication::clipboard()->text().isEmpty());

        // Every other round: save, start anew, open it again.
        if (round % 2 == 1) {
            const std::string text = View().GetTextEdit().GetWindowText();
            m_prompts.QueueSaveFile(project);
            Choose(ID_FILE_SAVE_AS);
            ASSERT_FALSE(Doc().IsModified());
            SelectTab(CMyView::kEditTab);
            Key(Qt::Key_N);
            EXPECT_EQ(View().GetTextEdit().GetWindowText(), "");
            m_prompts.QueueOpenFile(project);
            Key(Qt::Key_O);
            EXPECT_EQ(View().GetTextEdit().GetWindowText(), text);
            // Large texts are not carried into the next round.
            if (text.size() > 100000) {
                Key(Qt::Key_N);
            }
        }
        ASSERT_FALSE(m_prompts.AnyUnexpected());
        ++done;
    }
    EXPECT_EQ(done, rounds);
    RecordProperty("rounds", done);
}

}  // namespace
