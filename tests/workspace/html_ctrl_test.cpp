/*
 * Exercises the preview control with the real web engine: taking a placeholder's place, app:
 * links, the browser commands, the loading label, missing files, the context menu, fonts and long
 * pages of font tags. A test typically creates the control from the placeholder, writes a CP932
 * page into a temporary folder, navigates to its path and reads the result back by running scripts
 * in the page. The engine works asynchronously, so the tests wait for a text, a signal or a
 * command's status before the next step. GetBrowser() is used only after a successful creation or
 * to check that it is null.
 */
#include "core_text/code_page.h"
#include "framework/control_id.h"
#include "framework/local_file_scheme.h"
#include "workspace/html_ctrl.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTimeoutMs = 20000; // the first start of the engine takes seconds

// Listens in on navigation: the base class still decides what is cancelled, while the commands
// handed on are only collected and go no further.
class CRecordingHtmlCtrl : public CHtmlCtrl
{
public:
    void OnBeforeNavigate2(const std::string& url, std::uint32_t nFlags, const std::string& target,
        const std::string& postedData, const std::string& headers, BOOL* pbCancel) override
    {
        // Stored before the base class decides, so the list holds cancelled addresses too.
        urls.push_back(url);
        CHtmlCtrl::OnBeforeNavigate2(url, nFlags, target, postedData, headers, pbCancel);
    }
    void OnAppCmd(const char* pszWhere) override { appCmds.emplace_back(pszWhere); }

    std::vector<std::string> urls;
    std::vector<std::string> appCmds;
};

// Makes creation fail at the browser, after the placeholder has been found, a state that a working
// engine would not give.
class CBrowserlessHtmlCtrl : public CHtmlCtrl
{
protected:
    QWebEngineView* CreateBrowser(QWidget*) override { return nullptr; }
};

// Runs a script in the page and waits for its result as text.
QString RunScript(QWebEnginePage* page, const QString& script)
{
    // The result is shared and the loop is watched by a QPointer because the callback may come
    // after the timeout, when this function has returned and its locals are gone.
    auto result = std::make_shared<QString>();
    QEventLoop loop;
    QPointer<QEventLoop> alive(&loop);
    page->runJavaScript(script, [result, alive](const QVariant& v) {
        *result = v.toString();
        if (alive)
            alive->quit();
    });
    // On a timeout the loop ends and an empty string is returned, the same as for a script whose
    // result is empty. Callers that expect an empty text cannot tell the two apart.
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return *result;
}

// Gives an empty text while the document has no body yet, so it can be polled during a load. The
// control must have a browser.
QString BodyText(CHtmlCtrl& ctrl)
{
    return RunScript(ctrl.GetBrowser()->page(), "document.body ? document.body.innerText : ''");
}

bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kTimeoutMs); }

// Compares the whole visible text, so markup that shows as text or a leftover of an earlier page
// keeps it waiting. Each poll runs a script and with it a nested event loop.
bool WaitForText(CHtmlCtrl& ctrl, const QString& text)
{
    return WaitFor([&] { return BodyText(ctrl) == text; });
}

// Looks at the enabled bit alone: a command that is supported but cannot run now counts as not
// enabled.
bool Enabled(const CHtmlCtrl& ctrl, int cmd) { return (ctrl.QueryStatusWB(cmd) & OLECMDF_ENABLED) != 0; }

// A page widget holding the placeholder 1007, and a folder for page files.
class HtmlCtrlTest : public ::testing::Test
{
protected:
    // May run more than once in a test: a new page replaces the old one, which takes its remaining
    // children with it, and the placeholder is made afresh.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_page = std::make_unique<QWidget>();
        m_page->resize(500, 400);
        m_placeholder = new QLabel(m_page.get());
        m_placeholder->setGeometry(10, 20, 400, 300);
        SetControlId(m_placeholder, 1007);
        m_page->show();
    }

    // Writes the UTF-8 text as CP932 bytes; returns the file's path.
    std::string WritePage(const char* name, const std::string& utf8)
    {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        // Truncating lets a test write another text under the same name and then refresh. The file
        // is closed when the function returns, so the bytes are on disk before the path is used.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const std::string bytes = Cp932FromUtf8(utf8);
        file.write(bytes.data(), qint64(bytes.size()));
        return QFile::encodeName(path).toStdString();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_page;
    // Turns null when the label is deleted, which is how the tests see that the control has
    // replaced it.
    QPointer<QLabel> m_placeholder;
};

TEST_F(HtmlCtrlTest, TakesThePlaceholdersPlaceAndFollowsItsSize)
{
    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);

    QWidget* hwnd = ctrl.GetWidget();
    ASSERT_NE(hwnd, nullptr);
    // The placeholder is deleted, and the new window stands in its stead with the same id, parent
    // and geometry.
    EXPECT_TRUE(m_placeholder.isNull());
    EXPECT_EQ(GetDlgItem(m_page.get(), 1007), hwnd);
    EXPECT_EQ(hwnd->parentWidget(), m_page.get());
    EXPECT_EQ(hwnd->geometry(), QRect(10, 20, 400, 300));
    EXPECT_TRUE(hwnd->isVisible());
    // The control has two layers: its own window with the placeholder's id, and inside it the
    // browser under the first pane's id.
    EXPECT_EQ(GetDlgItem(hwnd, int(AFX_IDW_PANE_FIRST)), ctrl.GetBrowser());

    // The browser must fill the window after each change, when it shrinks as well.
    for (const QRect& r : {QRect(0, 0, 400, 300), QRect(0, 0, 123, 45)}) {
        hwnd->setGeometry(r);
        EXPECT_EQ(ctrl.GetBrowser()->geometry(), hwnd->rect()) << r.width() << "x" << r.height();
    }
}

TEST_F(HtmlCtrlTest, FailedCreationLeavesNoWindowAndEveryOperationDoesNothing)
{
    struct Case
    {
        const char* name;
        bool browserless;
        UINT id;
        bool placeholderStays;
    };
    // The two failures leave different traces. With 1008 nothing is found and the placeholder is
    // untouched; with 1007 it is already gone when the browser fails, and it is not put back.
    const Case cases[] = {
        {"missing placeholder", false, 1008, true},
        {"browser cannot be made", true, 1007, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a page with its placeholder still in place, and the case before may have
        // used it up.
        SetUp();
        std::unique_ptr<CHtmlCtrl> ctrl
            = c.browserless ? std::make_unique<CBrowserlessHtmlCtrl>() : std::make_unique<CHtmlCtrl>();
        EXPECT_EQ(ctrl->CreateFromStatic(c.id, m_page.get()), FALSE);
        EXPECT_EQ(ctrl->GetWidget(), nullptr);
        EXPECT_EQ(m_placeholder.isNull(), !c.placeholderStays);
        // The one child that may remain is the placeholder itself; none means that no half-made
        // window is left behind.
        EXPECT_EQ(m_page->findChildren<QWidget*>().size(), c.placeholderStays ? 1 : 0);

        // Without a browser the calls must return quietly, and the status is 0, not even
        // supported.
        ctrl->Navigate(WritePage("a.tmp", "x").c_str());
        for (int cmd : {OLECMDID_COPY, OLECMDID_SELECTALL, OLECMDID_REFRESH}) {
            ctrl->ExecWB(cmd, OLECMDEXECOPT_DODEFAULT);
            EXPECT_EQ(ctrl->QueryStatusWB(cmd), 0u);
        }
    }
}

TEST_F(HtmlCtrlTest, WindowGoesWithItsPageAndTheObjectOutlivesIt)
{
    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    // Deleting the page deletes the control's window and browser as its children. The object must
    // notice this by itself, as nothing tells it, and later calls must not reach the deleted
    // widgets.
    m_page.reset();
    EXPECT_EQ(ctrl.GetWidget(), nullptr);
    EXPECT_EQ(ctrl.GetBrowser(), nullptr);
    ctrl.Navigate("/nowhere.tmp");
    ctrl.ExecWB(OLECMDID_REFRESH, OLECMDEXECOPT_DODEFAULT);
    EXPECT_EQ(ctrl.QueryStatusWB(OLECMDID_REFRESH), 0u);
}

// The rule needs the whole of "app:" at the start: "app" is too short, "appx" has no colon and
// "xapp:" has it in the wrong place. What follows the colon is handed on, so "aPp:yy" gives "yy"
// and "app:" gives an empty command.
TEST(HtmlCtrlAppRule, FirstFourBytesInAnyCaseAreCancelledAndHandedOn)
{
    struct Case
    {
        const char* url;
        bool intercepted;
        const char* rest;
    };
    const Case cases[] = {
        {"app:", true, ""},
        {"APP:x", true, "x"},
        {"aPp:yy", true, "yy"},
        {"app", false, nullptr},
        {"appx", false, nullptr},
        {"xapp:", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        // Both starting values are tried because an address that is not intercepted must leave the
        // flag as the caller set it, neither cancelling nor allowing.
        for (BOOL passed : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(c.url) + (passed ? " passed TRUE" : " passed FALSE"));
            // No window is created: the rule works on the address alone.
            CRecordingHtmlCtrl ctrl;
            BOOL cancel = passed;
            ctrl.OnBeforeNavigate2(c.url, 0, "", "", "", &cancel);
            if (c.intercepted) {
                EXPECT_EQ(cancel, TRUE);
                EXPECT_EQ(ctrl.appCmds, std::vector<std::string>{c.rest});
            } else {
                EXPECT_EQ(cancel, passed);
                EXPECT_TRUE(ctrl.appCmds.empty());
            }
        }
    }
}

TEST_F(HtmlCtrlTest, AppNavigationsFromProgramLinkAndScriptAreCancelled)
{
    CRecordingHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    // With no body margin and a block of 200 by 100 pixels, the first link covers the point (50,
    // 50), where the mouse clicks land.
    const std::string path = WritePage("links.tmp",
        "<body style='margin:0'><a id=l href='aPp:yy' style='display:block;width:200px;height:100px'>"
        "リンク</a><a id=s href='app:'>s</a></body>");
    ctrl.Navigate(path.c_str());
    ASSERT_TRUE(WaitForText(ctrl, "リンク\ns"));
    const std::string fileUrl = QUrl::fromLocalFile(QFile::decodeName(path.c_str())).toString().toStdString();
    // Navigating to a path reports one navigation, and reports it as a file URL.
    EXPECT_EQ(ctrl.urls, std::vector<std::string>{fileUrl});
    EXPECT_TRUE(ctrl.appCmds.empty());

    ctrl.Navigate("APP:x");
    ASSERT_TRUE(WaitFor([&] { return ctrl.appCmds.size() == 1; }));
    EXPECT_EQ(ctrl.appCmds.back(), "x");

    // The second link's address is just "app:", so the command handed on is empty.
    RunScript(ctrl.GetBrowser()->page(), "document.getElementById('s').click()");
    ASSERT_TRUE(WaitFor([&] { return ctrl.appCmds.size() == 2; }));
    EXPECT_EQ(ctrl.appCmds.back(), "");

    // A user's click, repeated until the freshly shown page takes one; a
    // click still on its way may add another.
    QWidget* input = ctrl.GetBrowser()->focusProxy();
    // Qt WebEngine takes input in a child widget, the view's focus proxy; a click sent to the view
    // itself would not reach the page.
    ASSERT_NE(input, nullptr);
    QElapsedTimer clock;
    clock.start();
    while (ctrl.appCmds.size() < 3 && clock.elapsed() < kTimeoutMs) {
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(50, 50));
        (void)QTest::qWaitFor([&] { return ctrl.appCmds.size() >= 3; }, 200);
    }
    ASSERT_GE(ctrl.appCmds.size(), 3u);
    // The first two commands came from the program and the script, so those from index 2 on are
    // the mouse's, however many clicks got through.
    for (size_t i = 2; i < ctrl.appCmds.size(); ++i)
        EXPECT_EQ(ctrl.appCmds[i], "yy");

    EXPECT_EQ(BodyText(ctrl), "リンク\ns");
    // The control reports file URLs but loads the page under a scheme of its own, so Qt sees no
    // local file here and the path has to be read back with LocalPathOfSchemeUrl.
    EXPECT_EQ(ctrl.GetBrowser()->page()->url().toLocalFile().isEmpty(), true);
    EXPECT_EQ(LocalPathOfSchemeUrl(ctrl.GetBrowser()->page()->url()), QFile::decodeName(path.c_str()));
}

TEST_F(HtmlCtrlTest, ShiftJisPageWithoutCharsetDeclarationReadsBack)
{
    // Each row holds what is written to the file and the text that the page must then show,
    // without its markup.
    const char* const pages[][2] = {
        {"漢", "漢"},
        {"ｶﾅ", "ｶﾅ"}, // guessed without the charset, it reads as another code page
        {"<html><body>漢字とﾃｽﾄ abc</body></html>", "漢字とﾃｽﾄ abc"},
    };
    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    int n = 0;
    for (const auto& page : pages) {
        SCOPED_TRACE(page[0]);
        // A file of its own for each page (p0.tmp, p1.tmp, p2.tmp) makes each step a new
        // navigation, not a reload.
        const std::string path = WritePage(("p" + std::to_string(n++) + ".tmp").c_str(), page[0]);
        ctrl.Navigate(path.c_str());
        EXPECT_TRUE(WaitForText(ctrl, QString::fromUtf8(page[1]))) << BodyText(ctrl).toStdString();
    }
}

TEST_F(HtmlCtrlTest, SelectAllCopyAndRefreshThroughTheBrowserCommands)
{
    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    // With nothing loaded the three commands are supported but not enabled; a command the control
    // does not know gives 0.
    for (int cmd : {OLECMDID_COPY, OLECMDID_SELECTALL, OLECMDID_REFRESH})
        EXPECT_EQ(ctrl.QueryStatusWB(cmd), OLECMDF_SUPPORTED) << cmd;
    EXPECT_EQ(ctrl.QueryStatusWB(99), 0u);

    const std::string path = WritePage("cmds.tmp", "<p>漢字</p>");
    ctrl.Navigate(path.c_str());
    ASSERT_TRUE(WaitForText(ctrl, "漢字"));
    // The text can be readable before the control enables its commands, so the status is waited
    // for separately.
    ASSERT_TRUE(WaitFor([&] { return Enabled(ctrl, OLECMDID_SELECTALL); }));
    EXPECT_TRUE(Enabled(ctrl, OLECMDID_REFRESH));
    EXPECT_FALSE(Enabled(ctrl, OLECMDID_COPY));

    ctrl.ExecWB(OLECMDID_SELECTALL, OLECMDEXECOPT_DODEFAULT);
    ASSERT_TRUE(WaitFor([&] { return Enabled(ctrl, OLECMDID_COPY); }));
    // Emptied first, so that a text from an earlier test cannot satisfy the wait below.
    QApplication::clipboard()->clear();
    ctrl.ExecWB(OLECMDID_COPY, OLECMDEXECOPT_DODEFAULT);
    EXPECT_TRUE(WaitFor([] { return QApplication::clipboard()->text().trimmed() == "漢字"; }))
        << QApplication::clipboard()->text().toStdString();

    // The same file gets another text, so the refresh must read it from disk again. The selection
    // goes with the old content, which is why Copy is disabled until the next Select All.
    WritePage("cmds.tmp", "<p>書き直し</p>");
    ctrl.ExecWB(OLECMDID_REFRESH, OLECMDEXECOPT_DODEFAULT);
    EXPECT_TRUE(WaitForText(ctrl, "書き直し"));
    EXPECT_TRUE(WaitFor([&] { return !Enabled(ctrl, OLECMDID_COPY); }));
    ctrl.ExecWB(OLECMDID_SELECTALL, OLECMDEXECOPT_DODEFAULT);
    EXPECT_TRUE(WaitFor([&] { return Enabled(ctrl, OLECMDID_COPY); }));
}

// From each navigation or refresh until the load has ended, the control
// says that the page is loading; a missing file ends the load too.
TEST_F(HtmlCtrlTest, SaysItIsLoadingUntilTheLoadHasEnded)
{
    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    EXPECT_EQ(ctrl.GetLoadingLabel(), nullptr);
    const std::string page = WritePage("page.tmp", "本文");
    const std::string missing = QFile::encodeName(m_dir.filePath("missing.tmp")).toStdString();
    for (const std::string& path : {page, missing}) {
        SCOPED_TRACE(path);
        ctrl.Navigate(path.c_str());
        // Read straight after Navigate, with no event loop in between: the label must be there
        // when the call returns.
        QLabel* loading = ctrl.GetLoadingLabel();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->text(), QString::fromUtf8("プレビューを読み込んでいます..."));
        EXPECT_TRUE(WaitFor([&] { return ctrl.GetLoadingLabel() == nullptr; }));
        // Refresh is enabled after the missing file as well, so that the user can try again.
        EXPECT_TRUE(Enabled(ctrl, OLECMDID_REFRESH));
    }
    // The loop ended on the missing file; the refresh below needs a page that has loaded.
    ctrl.Navigate(page.c_str());
    ASSERT_TRUE(WaitFor([&] { return Enabled(ctrl, OLECMDID_SELECTALL); }));
    ctrl.ExecWB(OLECMDID_REFRESH, OLECMDEXECOPT_DODEFAULT);
    EXPECT_NE(ctrl.GetLoadingLabel(), nullptr);
    EXPECT_TRUE(WaitFor([&] { return ctrl.GetLoadingLabel() == nullptr; }));
    // A message in place of the page is no load.
    ctrl.Navigate(page.c_str());
    // Comes while the load is still under way, and the label must be gone at once, without
    // waiting.
    ctrl.ShowMessagePage(QStringLiteral("x"));
    EXPECT_EQ(ctrl.GetLoadingLabel(), nullptr);
}

TEST_F(HtmlCtrlTest, RefreshRetriesAPageWhoseFileWasMissing)
{
    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    const std::string path = QFile::encodeName(m_dir.filePath("late.tmp")).toStdString();
    ctrl.Navigate(path.c_str());
    // An enabled Refresh tells that the failed load is over. Select All stays disabled, as there
    // is no page to select in.
    ASSERT_TRUE(WaitFor([&] { return Enabled(ctrl, OLECMDID_REFRESH); }));
    EXPECT_FALSE(Enabled(ctrl, OLECMDID_SELECTALL));

    WritePage("late.tmp", "遅れて");
    ctrl.ExecWB(OLECMDID_REFRESH, OLECMDEXECOPT_DODEFAULT);
    EXPECT_TRUE(WaitForText(ctrl, "遅れて"));
    EXPECT_TRUE(WaitFor([&] { return Enabled(ctrl, OLECMDID_SELECTALL); }));
}

TEST_F(HtmlCtrlTest, AMissingFileShowsAnEmptyPageNotTheEnginesErrorPage)
{
    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    QWebEnginePage* page = ctrl.GetBrowser()->page();
    // The page as the user sees it: none while the browser is hidden.
    auto shown = [&] {
        // A hidden browser counts as showing nothing, so the checks for unwanted text below hold
        // for it too.
        return ctrl.GetBrowser()->isVisible()
            ? RunScript(page, "document.documentElement ? document.documentElement.outerHTML : ''")
            : QString();
    };
    const std::string missing = QFile::encodeName(m_dir.filePath("gone.tmp")).toStdString();
    // The second round has a page on screen first, whose text must not stay when the next file is
    // missing.
    for (bool pageBefore : {false, true}) {
        SCOPED_TRACE(pageBefore);
        if (pageBefore) {
            ctrl.Navigate(WritePage("before.tmp", "前のページ").c_str());
            ASSERT_TRUE(WaitForText(ctrl, "前のページ"));
        }
        // Made before the navigation, so the signal cannot be missed. Its argument tells whether
        // the load succeeded, which is false here.
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        ctrl.Navigate(missing.c_str());
        ASSERT_TRUE(WaitFor([&] { return finished.count() > 0; }));
        EXPECT_FALSE(finished.at(0).at(0).toBool());
        const QString html = shown();
        EXPECT_FALSE(html.contains("前のページ")) << html.toStdString();
        // A page that quotes the failed address would contain the scheme or the file's name.
        EXPECT_FALSE(html.contains(QLatin1String(kLocalFileScheme))) << html.toStdString();
        EXPECT_FALSE(html.contains("gone.tmp")) << html.toStdString();
        EXPECT_FALSE(Enabled(ctrl, OLECMDID_SELECTALL));
        EXPECT_TRUE(Enabled(ctrl, OLECMDID_REFRESH));
        // The window behind the browser is white, so the area looks like an empty page even with
        // the browser hidden.
        EXPECT_EQ(ctrl.GetWidget()->palette().color(QPalette::Window), QColor(Qt::white));
    }
    // Once the file is there, a refresh shows it.
    WritePage("gone.tmp", "戻った");
    ctrl.ExecWB(OLECMDID_REFRESH, OLECMDEXECOPT_DODEFAULT);
    EXPECT_TRUE(WaitForText(ctrl, "戻った"));
    // BodyText reads the page even in a hidden browser, so its return to view has to be checked by
    // itself.
    EXPECT_TRUE(WaitFor([&] { return ctrl.GetBrowser()->isVisible(); }));
    EXPECT_TRUE(shown().contains("戻った"));
}

// The entries of a context menu as "caption:enabled".
QStringList Entries(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out.append(a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? ":1" : ":0"));
    return out;
}

// The caption is compared whole, with its "&" and access key, and null is returned when no entry
// has it.
QAction* Entry(QMenu* menu, const char* caption)
{
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromUtf8(caption))
            return a;
    return nullptr;
}

TEST_F(HtmlCtrlTest, ContextMenuIsJapaneseAndEveryEntryWorks)
{
    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    const std::string path = WritePage("menu.tmp", "<p>右クリック</p>");
    ctrl.Navigate(path.c_str());
    ASSERT_TRUE(WaitForText(ctrl, "右クリック"));
    ASSERT_TRUE(WaitFor([&] { return Enabled(ctrl, OLECMDID_SELECTALL); }));

    // A right click in the page opens the control's menu.
    QWebEngineView* browser = ctrl.GetBrowser();
    QSignalSpy asked(browser, &QWidget::customContextMenuRequested);
    // Falls back to the view itself if it has no focus proxy.
    QWidget* surface = browser->focusProxy() ? browser->focusProxy() : browser;
    const QPoint at = surface->rect().center();
    QTest::mousePress(surface, Qt::RightButton, {}, at);
    QTest::mouseRelease(surface, Qt::RightButton, {}, at);
    ASSERT_TRUE(WaitFor([&] { return asked.count() > 0; }));
    // The menu is found as the application's open popup, which also shows that the request really
    // opened it.
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    // Nothing is selected yet, so Copy is the one disabled entry.
    EXPECT_EQ(Entries(shown), (QStringList{"コピー(&C):0", "すべて選択(&A):1", "-", "最新の情報に更新(&R):1"}));
    shown->close();

    // The entries are tried on menus made directly, without a popup on screen. The caller owns the
    // menu it gets.
    std::unique_ptr<QMenu> menu(ctrl.CreateContextMenu(browser));
    Entry(menu.get(), "すべて選択(&A)")->trigger();
    ASSERT_TRUE(WaitFor([&] { return Enabled(ctrl, OLECMDID_COPY); }));
    // A second menu is made after the selection, and now Copy is enabled in it.
    menu.reset(ctrl.CreateContextMenu(browser));
    EXPECT_EQ(Entries(menu.get()), (QStringList{"コピー(&C):1", "すべて選択(&A):1", "-", "最新の情報に更新(&R):1"}));
    QApplication::clipboard()->clear();
    Entry(menu.get(), "コピー(&C)")->trigger();
    EXPECT_TRUE(WaitFor([] { return QApplication::clipboard()->text().trimmed() == "右クリック"; }));
    WritePage("menu.tmp", "<p>更新後</p>");
    // This menu was made before the file was rewritten; its refresh still brings the new text.
    Entry(menu.get(), "最新の情報に更新(&R)")->trigger();
    EXPECT_TRUE(WaitForText(ctrl, "更新後"));

    CBrowserlessHtmlCtrl none;
    // Without a browser there is nothing to act on, and no menu is made.
    EXPECT_EQ(none.CreateContextMenu(nullptr), nullptr);
}

TEST_F(HtmlCtrlTest, WindowsFacesOfAPageShowAsInstalledFamiliesOfTheirKind)
{
    const struct
    {
        const char* face;
        const char* family;
    } cases[] = {
        {"ＭＳ Ｐゴシック", "Noto Sans CJK JP"},
        {"MS PGothic", "Noto Sans CJK JP"},
        {"ＭＳ ゴシック", "Noto Sans Mono CJK JP"},
        {"ＭＳ 明朝", "Noto Serif CJK JP"},
        {"MS PMincho", "Noto Serif CJK JP"},
        {"FixedSys", "Noto Sans Mono CJK JP"},
    };
    // The width of one run of text in a face tells the face.
    std::string page = "<body>";
    int n = 0;
    // Each case writes two runs of the same text, first in the face asked for and then in the
    // installed family: s0 and s1 for the first case, up to s10 and s11 for the sixth.
    for (const auto& c : cases) {
        for (const char* face : {c.face, c.family})
            page += "<p><span id=\"s" + std::to_string(n++) + "\" style=\"font-family:'" + face
                + "';font-size:20pt\">Tintwright 0123 WWii ゴシック</span></p>";
    }
    page += "<p><span id=\"serif\" style=\"font-family:'DejaVu Serif';font-size:20pt\">Tintwright 0123 WWii "
            "ゴシック</span></p>";
    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    const std::string path = WritePage("faces.tmp", page);
    ctrl.Navigate(path.c_str());
    // The text repeats in every paragraph, so the wait looks for a part of it, not for an exact
    // match.
    ASSERT_TRUE(WaitFor([&] { return BodyText(ctrl).contains("WWii"); }));
    auto width = [&](const std::string& id) {
        return RunScript(ctrl.GetBrowser()->page(),
            QString::fromStdString("String(document.getElementById('" + id + "').getBoundingClientRect().width)"));
    };
    const QString serif = width("serif");
    // Counting starts again, so the ids are read in the order in which they were written.
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        const QString asked = width("s" + std::to_string(n++));
        const QString installed = width("s" + std::to_string(n++));
        EXPECT_EQ(asked, installed);
        // Equal widths alone would prove little, as two unknown faces could fall back to the same
        // font. The run in another face must differ, which shows that the width does tell faces
        // apart.
        EXPECT_NE(installed, serif);
    }
}

} // namespace

namespace {

// The body as the page writer makes it: one font tag per character, a line
// break after every line.
std::string TagsBody(const std::vector<std::string>& lines)
{
    // The characters go in as they are, without escaping: a lone "<" is followed by the "<" of its
    // closing tag, and an HTML parser reads it as text. An empty line gives just its break.
    std::string body;
    for (const std::string& line : lines) {
        const QString chars = QString::fromUtf8(line);
        // Steps through UTF-16 units, so a character outside the basic plane would be split in
        // two; the lines given must not hold one.
        for (const QChar c : chars)
            body += "<font color=\"#c00040\">" + QString(c).toStdString() + "</font>";
        body += "<br>\r\n";
    }
    return "<html><body bgcolor=\"#ffffff\">\r\n\r\n" + body + "\r\n</body></html>";
}

QString SelectedText(QWebEnginePage* page)
{
    // Selects, reads and deselects within one script, so the page is left without a selection and
    // Copy is not enabled by it. A selection made earlier is lost. The last expression, t, is the
    // script's result.
    return RunScript(page,
        "var s = getSelection(); s.selectAllChildren(document.body);"
        "var t = s.toString(); s.removeAllRanges(); t");
}

TEST_F(HtmlCtrlTest, APageIsShownWithNoStyleOfTheControlLeftOnceItHasBeenRead)
{
    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    QSignalSpy loaded(ctrl.GetBrowser()->page(), &QWebEnginePage::loadFinished);
    const std::string path = WritePage("shown.tmp", "<body><p>色</p><div>二行目</div></body>");
    ctrl.Navigate(path.c_str());
    // Waits for the end of the load, not for the text: a style put on the page while it is being
    // read must be gone by then.
    ASSERT_TRUE(WaitFor([&] { return loaded.count() > 0; }));
    QWebEnginePage* page = ctrl.GetBrowser()->page();
    EXPECT_EQ(RunScript(page, "getComputedStyle(document.documentElement).display"), "block");
    // The sum of both kinds of style sheet is 0, so neither an adopted sheet nor a style element
    // remains. The body's height then shows that the content is laid out.
    EXPECT_EQ(RunScript(page, "String(document.adoptedStyleSheets.length + document.styleSheets.length)"), "0");
    EXPECT_EQ(RunScript(page, "document.body.innerHTML"), "<p>色</p><div>二行目</div>");
    EXPECT_NE(RunScript(page, "String(document.body.offsetHeight)"), "0");
}

// A long page of font tags is laid out only near the view, in blocks of
// lines; it reads, copies and scrolls as it would laid out whole.
TEST_F(HtmlCtrlTest, ALongPageOfTagsReadsAndScrollsAsItWouldLaidOutWhole)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 201; ++i)
        lines.push_back(i % 7 == 3 ? "" : "行" + std::to_string(i) + " ｶﾅ text");
    // Wider than the page and without a break: it must not be clipped.
    lines[150] = std::string(300, '=');
    // The selection ends with the last line's text, as it does on any page.
    std::string expected;
    // Testing for an empty string to leave out the first separator works because the first line
    // has text.
    for (const std::string& line : lines)
        expected += (expected.empty() ? "" : "\n") + line;

    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    QSignalSpy loaded(ctrl.GetBrowser()->page(), &QWebEnginePage::loadFinished);
    ctrl.Navigate(WritePage("long.tmp", TagsBody(lines)).c_str());
    ASSERT_TRUE(WaitFor([&] { return loaded.count() > 0; }));
    QWebEnginePage* page = ctrl.GetBrowser()->page();
    EXPECT_EQ(RunScript(page, "getComputedStyle(document.documentElement).display"), "block");
    // More than one child in the body, and no font or break directly in it, shows that the tags
    // have been grouped into blocks.
    EXPECT_GT(RunScript(page, "String(document.body.children.length)").toInt(), 1);
    EXPECT_EQ(RunScript(page, "String(document.querySelectorAll('body > font, body > br').length)"), "0");
    EXPECT_EQ(SelectedText(page).toStdString(), expected);

    // Scrolled to the long line, the page is wider than its view.
    RunScript(page, "document.querySelectorAll('br')[149].scrollIntoView(); ''");
    // Break 149 ends the line just before the long one, so scrolling to it brings the long line
    // near the view. The wait gives the engine time to lay it out; only then does its width count.
    EXPECT_TRUE(WaitFor([&] {
        return RunScript(page, "String(document.scrollingElement.scrollWidth > document.scrollingElement.clientWidth)")
            == "true";
    }));
    // And its end can be reached.
    RunScript(page, "window.scrollTo(0, document.scrollingElement.scrollHeight); ''");
    // There are 201 breaks, so number 198 is the third from the end. The script tells whether it
    // overlaps the visible height.
    EXPECT_TRUE(WaitFor([&] {
        return RunScript(page,
                   "var r = document.querySelectorAll('br')[198].getBoundingClientRect();"
                   "String(r.bottom > 0 && r.top < innerHeight)")
            == "true";
    }));
}

// Select All of a page of tags selects the whole page without laying out
// the blocks out of view, and its copy is the text the engine's own
// selection of it reads (blanks collapsed, a line a line), with the tags as
// HTML. A click ends it; a part of the page is copied by the engine.
TEST_F(HtmlCtrlTest, AWholePageOfTagsIsSelectedAndCopiedWithoutLayingItAllOut)
{
    // The first nine lines each try one rule of the copied text: blanks at the start, at the end
    // and in runs with tabs, an empty line, a full-width space, markup characters, a single blank,
    // a lone CR and half-width kana. The 300 after them make the page long, and the last one ends
    // in a blank.
    std::vector<std::string> lines
        = {"  lead", "trail  ", "a  b\t\tc", "", "全角　スペース", "x&<>\"y", " ", "lone\rcr", "ｶﾅ"};
    for (int i = 0; i < 300; ++i)
        lines.push_back("行" + std::to_string(i));
    lines.push_back("end ");

    CHtmlCtrl ctrl;
    ASSERT_EQ(ctrl.CreateFromStatic(1007, m_page.get()), TRUE);
    QSignalSpy loaded(ctrl.GetBrowser()->page(), &QWebEnginePage::loadFinished);
    ctrl.Navigate(WritePage("whole.tmp", TagsBody(lines)).c_str());
    ASSERT_TRUE(WaitFor([&] { return loaded.count() > 0; }));
    QWebEnginePage* page = ctrl.GetBrowser()->page();
    // The reference comes from the engine's own selection of the same page, so the control's copy
    // is measured against the engine and not against a text written here.
    const QString expected = SelectedText(page);
    // Makes sure that the reference itself has its blanks collapsed: "  lead" reads as "lead",
    // "trail  " as "trail", and "a  b\t\tc" as "a b c".
    ASSERT_TRUE(expected.startsWith("lead\ntrail\na b c\n")) << expected.toStdString();

    ctrl.ExecWB(OLECMDID_SELECTALL, OLECMDEXECOPT_DODEFAULT);
    ASSERT_TRUE(WaitFor([&] { return Enabled(ctrl, OLECMDID_COPY); }));
    // Shown selected by the page's style; the engine's own selection, which
    // would lay out every block it holds, is its first character.
    EXPECT_EQ(RunScript(page,
                  "var f = document.querySelector('font');"
                  "getSelection().toString() + ' ' + (getComputedStyle(f).backgroundColor"
                  " !== getComputedStyle(document.body).backgroundColor)"),
        "l true");
    QApplication::clipboard()->clear();
    ctrl.ExecWB(OLECMDID_COPY, OLECMDEXECOPT_DODEFAULT);
    ASSERT_TRUE(WaitFor([] { return !QApplication::clipboard()->text().isEmpty(); }));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected.toStdString());
    const QString html = QApplication::clipboard()->mimeData()->html();
    // The HTML on the clipboard carries the page's background as a style and keeps one font tag
    // per character.
    EXPECT_TRUE(html.contains("background-color:#ffffff")) << html.left(200).toStdString();
    EXPECT_TRUE(html.contains("<font color=\"#c00040\">ｶ</font>"));

    // A click ends the whole selection, and the copy of a part is the
    // engine's.
    QTest::mouseClick(ctrl.GetBrowser()->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
    // Copy is disabled again once the selection has ended.
    EXPECT_TRUE(WaitFor([&] { return !Enabled(ctrl, OLECMDID_COPY); }));
    // The attribute on the root element marks a whole selection; it has to go with the selection,
    // or the page would still look selected.
    EXPECT_EQ(RunScript(page, "String(document.documentElement.hasAttribute('tintwr-whole'))"), "false");
    // Ctrl+A in the page is the same Select All.
    QTest::keyClick(ctrl.GetBrowser()->focusProxy(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return Enabled(ctrl, OLECMDID_COPY); }));
    EXPECT_EQ(RunScript(page, "String(document.documentElement.hasAttribute('tintwr-whole'))"), "true");
    QTest::mouseClick(ctrl.GetBrowser()->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
    // The whole selection must be over before a part is selected, so that the Copy enabled next
    // belongs to the part.
    EXPECT_TRUE(WaitFor([&] { return !Enabled(ctrl, OLECMDID_COPY); }));
    RunScript(page,
        "var f = document.querySelectorAll('font');"
        "getSelection().setBaseAndExtent(f[2].firstChild, 0, f[5].firstChild, 1); ''");
    // Tags 0 and 1 hold the two leading blanks, and tags 2 to 5 hold l, e, a and d. The range from
    // the start of tag 2 to offset 1 in tag 5 is therefore exactly "lead", which is compared
    // without trimming.
    ASSERT_TRUE(WaitFor([&] { return Enabled(ctrl, OLECMDID_COPY); }));
    QApplication::clipboard()->clear();
    ctrl.ExecWB(OLECMDID_COPY, OLECMDEXECOPT_DODEFAULT);
    EXPECT_TRUE(WaitFor([] { return QApplication::clipboard()->text() == "lead"; }))
        << QApplication::clipboard()->text().toStdString();
}

} // namespace
