#pragma once

#include "app/my_app.h"
#include "core_os/settings_store.h"
#include "framework/doc_template.h"
#include "framework/frame_wnd.h"
#include "support/menu_driver.h"
#include "support/scoped_env.h"
#include "support/scripted_prompts.h"
#include "support/user_input.h"
#include "workspace/html_ctrl.h"
#include "workspace/my_doc.h"
#include "workspace/my_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

// The program as a user starts it, with its executable path, settings file,
// preview file and project files in a temporary folder, its dialogs
// answered by scripted prompts, and its commands reached through the menus
// and keys of the main frame.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldCwd = QDir::currentPath();
        // Root never keeps its files beside the executable: its settings
        // and preview go to folders of the test's, apart from the program's.
        ASSERT_TRUE(m_userDirs.isValid());
        m_configHome.emplace("XDG_CONFIG_HOME", QFile::encodeName(m_userDirs.filePath("config")).toStdString());
        m_runtimeDir.emplace("XDG_RUNTIME_DIR", QFile::encodeName(m_userDirs.path()).toStdString());
    }
    void TearDown() override
    {
        Stop();
        QDir::setCurrent(m_oldCwd);
    }

    // The program's path inside the test's folder.
    QString m_exeName = QStringLiteral("tintwr");
    QString Path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    std::string ExePath() const { return QFile::encodeName(Path(m_exeName)).toStdString(); }
    // Where the program keeps its settings: beside itself in the test's
    // folder, or for root in the test's configuration folder.
    QString SettingsPath() const
    {
        const auto where = ChooseSettingsFilePath(ExePath(), "tintwr", "tintwr.ini");
        return where ? QFile::decodeName(where->path.c_str()) : QString();
    }
    CSettingsStore Settings() const { return CSettingsStore(QFile::encodeName(SettingsPath()).toStdString()); }

    // InitInstance with the arguments after the program's name; the main
    // window is made active with the focus in the text edit.
    CMyApp& Start(const QStringList& args = {})
    {
        m_app = std::make_unique<CMyApp>(ExePath());
        m_app->SetPrompts(&m_prompts);
        m_app->SetArguments(QStringList{QStringLiteral("tintwr")} + args);
        EXPECT_TRUE(m_app->InitInstance());
        if (CFrameWnd* f = m_app->GetMainWnd()) {
            QApplication::setActiveWindow(f);
            View()->GetTextEdit().GetWidget()->setFocus();
        }
        return *m_app;
    }
    // Exit from the menu, then what the program does after its loop.
    void Exit()
    {
        Choose(ID_APP_EXIT);
        EXPECT_EQ(m_app->GetMainWnd(), nullptr);
        m_app->ExitInstance();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Ends the program without its exit sequence.
    void Stop()
    {
        if (m_app && m_app->GetDocTemplate())
            m_app->GetDocTemplate()->CloseAllDocuments();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CFrameWnd* Frame() const { return m_app->GetMainWnd(); }
    CMyDoc* Doc() const { return static_cast<CMyDoc*>(m_app->GetDocTemplate()->GetDocument()); }
    CMyView* View() const { return static_cast<CMyView*>(Frame()->GetActiveView()); }
    QPlainTextEdit* Edit() const { return View()->GetTextEdit().GetWidget(); }
    QWebEnginePage* Page() const { return View()->GetHtmlCtrl().GetBrowser()->page(); }

    // A click on the tab, and nothing more.
    void ClickOnTab(int index)
    {
        ClickTab(View()->GetTabCtrl(), index);
        ASSERT_EQ(View()->GetActiveIndex(), index);
    }
    // A click on the tab; the preview tab is left once its page has loaded
    // and the browser takes commands.
    void SelectTab(int index)
    {
        QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
        ClickOnTab(index);
        if (index == CMyView::kPreviewTab) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() > 0; }, kPageTimeoutMs));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (View()->GetHtmlCtrl().QueryStatusWB(OLECMDID_SELECTALL) & OLECMDF_ENABLED) != 0; },
                kPageTimeoutMs));
        }
    }
    // The browser engine's first start takes seconds, more in the sanitizer build.
    static constexpr int kPageTimeoutMs = 60000;

    // Opening the item's menu runs the enabling rules.
    bool IsEnabled(UINT id) { return OpenMenuFor(*Frame(), id); }
    void Choose(UINT id) { ChooseMenuItem(*Frame(), id); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        SendKey(*Frame(), View()->GetTextEdit().GetWidget(), key, mods);
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_userDirs;
    std::optional<ScopedEnv> m_configHome;
    std::optional<ScopedEnv> m_runtimeDir;
    QString m_oldCwd;
    CScriptedPrompts m_prompts;
    std::unique_ptr<CMyApp> m_app;
};
