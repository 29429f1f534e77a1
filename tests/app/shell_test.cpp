/*
 * Drives the whole program through menus, keys, choosers and files in a temporary folder, and
 * checks the caption, the document, the settings and the messages. A test queues the answers to
 * prompts before the command that asks, then reads the recorded prompts. Several tests start the
 * program more than once in the same folder, so that the settings file carries state from run to
 * run. The LargeLoad tests build on the same fixture with a project big enough to load in pieces,
 * and act from inside the progress callback.
 */
#include "app/main_frame.h"
#include "app/my_app.h"
#include "core_base/byte_stream.h"
#include "core_desktop/settings_keys.h"
#include "core_gradient/tags_text.h"
#include "core_project/project_codec.h"
#include "core_text/code_page.h"
#include "framework/doc_template.h"
#include "framework/qt_prompts.h"
#include "resources/command_ids.h"
#include "support/file_size_limit.h"
#include "support/lone_line_break_cases.h"
#include "support/menu_driver.h"
#include "support/program_test.h"
#include "support/scripted_prompts.h"
#include "workspace/my_doc.h"
#include "workspace/my_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = CScriptedPrompts::Kind;

// Receives what the desktop would be asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Kept in order of arrival. Tests compare the whole list, so a page opened twice would show.
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices finds this slot by the name given to setUrlHandler(), so the name and the
    // QUrl parameter must stay as they are.
    void open(const QUrl& url) { urls.append(url); }
};

class Shell : public ProgramTest
{
protected:
    QString Caption() const { return Frame()->windowTitle(); }

    // Without bytes the file is empty. The program opens such a file as a project that changes
    // nothing but the name, which is enough where content does not matter. A failed ASSERT leaves
    // this helper but not the test that called it.
    void MakeFile(const QString& name, const QByteArray& bytes = {})
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void MakeModified(const char* text = "abc")
    {
        // The text is set first and the flag after it, so the document counts as modified whatever
        // SetWindowText() does to the flag.
        View()->GetTextEdit().SetWindowText(text);
        Doc()->SetModifiedFlag(true);
    }
    QStringList RecentItems()
    {
        // The items are brought up to date when the menu is about to show, so the signal is sent
        // by hand and no popup has to open. Actions outside the recent-file id range are left out,
        // and a grayed item gets a suffix, so that one string comparison checks both text and
        // state.
        QMenu* menu = Frame()->FindMenuOf(ID_FILE_MRU_FILE1);
        Q_EMIT menu->aboutToShow();
        QStringList out;
        for (QAction* a : menu->actions())
            if (UINT id = CommandIdOf(a); id >= UINT(ID_FILE_MRU_FIRST) && id <= UINT(ID_FILE_MRU_LAST))
                out.append(a->text() + (a->isEnabled() ? "" : " [grayed]"));
        return out;
    }
};

TEST_F(Shell, FirstRunLetsTheWindowSystemPlaceAnUntitledWindow)
{
    Start();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_FALSE(Frame()->isMaximized());
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Velmor Tintwright"));
    EXPECT_FALSE(Doc()->IsModified());
    // An empty list still has one item, a grayed placeholder.
    EXPECT_EQ(RecentItems(), QStringList{QStringLiteral("最近使ったファイル [grayed]")});
    EXPECT_TRUE(m_prompts.Records().empty());
}

TEST_F(Shell, SettingsFileAfterAFirstRunWithOneRecentFile)
{
    MakeFile(QStringLiteral("one.twr"));
    Start();
    m_prompts.QueueOpenFile(Path(QStringLiteral("one.twr")));
    Key(Qt::Key_O);
    // The frame and the view have written their values as they went; the
    // file gets them together with the application's own, in one write.
    Choose(ID_APP_EXIT);
    // The window has closed, but the write belongs to ExitInstance(). A file at this point would
    // mean that values were written one at a time.
    EXPECT_FALSE(QFile::exists(SettingsPath()));
    m_app->ExitInstance();
    m_app.reset();

    QFile f(SettingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty())
            lines.append(QString::fromUtf8(l.trimmed()));
    // Sixteen letters can carry four bits each, so 88 letters hold 44 bytes, 120 hold 60 and 32
    // hold 16. The length is checked and the content is not. BgColor is plain decimal: 16777215 is
    // 0xFFFFFF, white.
    const QString letters = QStringLiteral("[A-P]");
    const QStringList expected = {"\\[Settings\\]", "Window=" + letters + "{88}", "Font=" + letters + "{120}",
        "Colors=" + letters + "{32}", "\\[Html\\]", "Font=" + letters + "{120}", "BgColor=16777215",
        "\\[Recent File List\\]", "File1=" + QRegularExpression::escape(Path(QStringLiteral("one.twr")))};
    // An ASSERT, because the loop below indexes expected with the line number and must not run
    // past its end.
    ASSERT_EQ(lines.size(), expected.size()) << lines.join('\n').toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(QRegularExpression("^" + expected[i] + "$").match(lines[i]).hasMatch()) << lines[i].toStdString();
}

// Settings that cannot be written at the end are reported once, with the
// file and the reason; the old file stays as it was and nothing is written
// anywhere else.
TEST_F(Shell, SettingsThatCannotBeWrittenAreReportedOnceAndWrittenNowhereElse)
{
    const QString old = QStringLiteral("[Settings]\r\nPreviewPages=3\r\n");
    const struct
    {
        const char* name;
        const char* reason; // %1 the settings file
        // Puts the settings file into the state that makes the write fail.
        std::function<void(const QString&)> spoil;
        // For a failure that cannot be prepared in the file beforehand and has to be in force
        // during the write.
        bool diskFull = false;
    } cases[] = {
        {"a hard link", "%1 には別の名前 (ﾊｰﾄﾞ ﾘﾝｸ) もあるため、上書きしませんでした。",
            [](const QString& ini) {
                ASSERT_EQ(::link(QFile::encodeName(ini).constData(), QFile::encodeName(ini + ".other").constData()), 0);
            }},
        {"a file without write permission", "%1 へのｱｸｾｽは拒否されました。",
            [](const QString& ini) { ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner)); }},
        {"a full disk", "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。", [](const QString&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ini = SettingsPath();
        // Undoes the case before: a second link left over would make this case fail for the wrong
        // reason, and a read-only file could not be opened for writing below.
        QFile::remove(ini + QStringLiteral(".other"));
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(old.toUtf8());
        }
        c.spoil(ini);
        // Lists the test folder and the folder of the settings, hidden entries included, so that a
        // temporary or substitute file left in either one shows up.
        const auto entries = [&] {
            return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                + QDir(QFileInfo(ini).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        Start();
        // Drops what the start recorded, so that the single message counted below comes from the
        // exit.
        m_prompts.ClearRecords();
        const QStringList before = entries();
        Choose(ID_APP_EXIT);
        {
            // The limit object lives for this block alone, around the one call that writes the
            // settings.
            std::optional<FileSizeLimit> limit;
            if (c.diskFull)
                limit.emplace(16);
            m_app->ExitInstance();
        }
        m_app.reset();
        const auto messages = m_prompts.RecordsOf(CScriptedPrompts::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text,
            QStringLiteral("設定を保存できませんでした。\n") + QString::fromUtf8(c.reason).replace("%1", ini));
        EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), old);
        // The lock file may be new beside the settings; nothing else is.
        QStringList after = entries();
        after.removeAll(QFileInfo(ini).fileName() + QStringLiteral(".lock"));
        // An earlier case may already have left the lock file, so it is taken out of both lists
        // before they are compared.
        QStringList was = before;
        was.removeAll(QFileInfo(ini).fileName() + QStringLiteral(".lock"));
        EXPECT_EQ(after, was);
    }
    QFile::remove(SettingsPath() + QStringLiteral(".other"));
    QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(Shell, SavePromptAnswers)
{
    struct Case
    {
        MsgAnswer answer;
        // Whether saved.twr is written.
        bool saved;
        // Whether New goes on and empties the document. Cancel is the one answer that stops it.
        bool replaced;
    } cases[] = {{MsgAnswer::Yes, true, true}, {MsgAnswer::No, false, true}, {MsgAnswer::Cancel, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // The first case writes saved.twr. Without this removal the size check would still find it
        // in the No and Cancel cases.
        QFile::remove(Path(QStringLiteral("saved.twr")));
        Start();
        MakeModified();
        m_prompts.ClearRecords();
        m_prompts.QueueMessageAnswer(c.answer);
        // Yes on an untitled document leads on to the Save As chooser, which needs a path. After
        // No or Cancel no chooser may come, so no path is queued.
        if (c.answer == MsgAnswer::Yes)
            m_prompts.QueueSaveFile(Path(QStringLiteral("saved.twr")));
        Key(Qt::Key_N);

        const auto messages = m_prompts.RecordsOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("無題 への変更を保存しますか?"));
        EXPECT_EQ(messages[0].caption, QStringLiteral("Velmor Tintwright"));
        EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(messages[0].buttons, MsgButtons::YesNoCancel);

        // QFileInfo gives size 0 for a file that does not exist, so one comparison covers both a
        // missing file and an empty one.
        EXPECT_EQ(QFileInfo(Path(QStringLiteral("saved.twr"))).size() > 0, c.saved);
        if (c.saved) {
            const auto choosers = m_prompts.RecordsOf(Kind::SaveFile);
            ASSERT_EQ(choosers.size(), 1u);
            EXPECT_EQ(choosers[0].options.title, QStringLiteral("名前を付けて保存"));
            EXPECT_EQ(choosers[0].options.proposedPath, QStringLiteral("無題.twr"));
            EXPECT_EQ(choosers[0].options.filters,
                (QStringList{QStringLiteral("TWR ファイル (*.twr)|*.twr"), QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*")}));
            EXPECT_EQ(choosers[0].options.defaultSuffix, QStringLiteral("twr"));
            EXPECT_TRUE(choosers[0].options.confirmOverwrite);
            // A saved project joins the recent files just as an opened one does.
            EXPECT_EQ(m_app->GetRecentFileList()[0], Path(QStringLiteral("saved.twr")));
        }
        if (c.replaced) {
            EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "");
            EXPECT_FALSE(Doc()->IsModified());
        } else {
            EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "abc");
            EXPECT_TRUE(Doc()->IsModified());
        }
        // The same caption in all three cases for two reasons: after Yes and No a new document has
        // replaced the old one, and after Cancel the old one still has no name.
        EXPECT_EQ(Caption(), QStringLiteral("無題 - Velmor Tintwright"));
        EXPECT_FALSE(m_prompts.AnyUnexpected());
        Stop();
    }
}

TEST_F(Shell, ExitAsksAndCancelKeepsTheProgramRunning)
{
    Start();
    MakeModified();
    m_prompts.QueueMessageAnswer(MsgAnswer::Cancel);
    Choose(ID_APP_EXIT);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    // The exit was refused, so the settings are not written yet.
    EXPECT_FALSE(QFile::exists(SettingsPath()));

    // The end of the desktop session asks the same question.
    m_prompts.QueueMessageAnswer(MsgAnswer::Cancel);
    // False refuses the end of the session.
    EXPECT_FALSE(Frame()->OnQueryEndSession());
    m_prompts.QueueMessageAnswer(MsgAnswer::No);
    EXPECT_TRUE(Frame()->OnQueryEndSession());

    // Consent to the end of the session neither closes the window nor clears the modified flag, so
    // the real exit asks again and needs an answer of its own.
    m_prompts.QueueMessageAnswer(MsgAnswer::No);
    Exit();
    EXPECT_TRUE(QFile::exists(SettingsPath()));
    EXPECT_TRUE(m_prompts.AllAnswersUsed());
}

TEST_F(Shell, OpenUsesTheChooserAndNamesTheWindow)
{
    MakeFile(QStringLiteral("a.twr"));
    Start();
    // An empty answer plays a chooser that the user cancelled: the untitled document stays.
    m_prompts.QueueOpenFile(std::nullopt);
    Key(Qt::Key_O);
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Velmor Tintwright"));

    m_prompts.QueueOpenFile(Path(QStringLiteral("a.twr")));
    Choose(ID_FILE_OPEN);
    const auto choosers = m_prompts.RecordsOf(Kind::OpenFile);
    // The cancelled chooser is recorded too, so index 1 is the one opened from the menu.
    ASSERT_EQ(choosers.size(), 2u);
    EXPECT_EQ(choosers[1].options.title, QStringLiteral("開く"));
    EXPECT_EQ(choosers[1].options.filters,
        (QStringList{QStringLiteral("TWR ファイル (*.twr)|*.twr"), QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*")}));
    EXPECT_EQ(choosers[1].options.selectedFilter, 0);
    EXPECT_EQ(choosers[1].options.defaultSuffix, QStringLiteral("twr"));
    EXPECT_TRUE(choosers[1].options.existingOnly);
    EXPECT_EQ(Caption(), QStringLiteral("a.twr - Velmor Tintwright"));
    EXPECT_EQ(Doc()->GetPathName(), Path(QStringLiteral("a.twr")));
    EXPECT_EQ(m_app->GetRecentFileList()[0], Path(QStringLiteral("a.twr")));
}

// The choosers start where the user's projects are: the open project's
// folder, or after New the last project's, never the working folder.
TEST_F(Shell, ChoosersStartInTheFolderOfTheCurrentOrLastProject)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("work")));
    const QString folder = Path(QStringLiteral("work"));
    MakeFile(QStringLiteral("work/a.twr"));
    Start();
    // Looks at the newest record of that kind. Call it after such a chooser has been shown, since
    // back() needs a list that is not empty.
    const auto lastFolder = [&](Kind kind) { return m_prompts.RecordsOf(kind).back().options.folder; };

    m_prompts.QueueOpenFile(std::nullopt);
    Key(Qt::Key_O);
    // No project has been opened yet, so there is no folder to propose.
    EXPECT_EQ(lastFolder(Kind::OpenFile), QString());
    m_prompts.QueueOpenFile(folder + QStringLiteral("/a.twr"));
    Key(Qt::Key_O);
    // The folder is fixed before the chooser gets its answer, so the effect of opening a.twr shows
    // in the next chooser.
    m_prompts.QueueOpenFile(std::nullopt);
    Key(Qt::Key_O);
    EXPECT_EQ(lastFolder(Kind::OpenFile), folder);

    Key(Qt::Key_N);
    // With no path in the document, the folder checked below has to come from the last project.
    ASSERT_TRUE(Doc()->GetPathName().isEmpty());
    m_prompts.QueueOpenFile(std::nullopt);
    Key(Qt::Key_O);
    EXPECT_EQ(lastFolder(Kind::OpenFile), folder);
    m_prompts.QueueSaveFile(std::nullopt);
    Choose(ID_FILE_SAVE_AS);
    EXPECT_EQ(lastFolder(Kind::SaveFile), folder);
    EXPECT_TRUE(m_prompts.AllAnswersUsed());

    // The toolkit's chooser opens there.
    QFileDialog dlg;
    FileChooserOptions options = m_prompts.RecordsOf(Kind::SaveFile).back().options;
    // Carries the recorded options over to a real QFileDialog, to show that the folder is applied
    // there as well as recorded.
    PrepareFileDialog(dlg, options);
    EXPECT_EQ(dlg.directory().absolutePath(), folder);
}

TEST_F(Shell, OpeningTheOpenFileOnlyBringsTheWindowToTheFront)
{
    MakeFile(QStringLiteral("a.twr"));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("a.twr")), Path(QStringLiteral("link.twr"))));
    Start({Path(QStringLiteral("a.twr"))});
    MakeModified();
    // Three names for one file: its plain name, a symbolic link and a path with a dot. Comparing
    // the names as text would take the last two for other files and load over the unsaved text.
    for (const char* name : {"a.twr", "link.twr", "./a.twr"}) {
        // The names are relative, so they must be looked up from the test folder.
        QDir::setCurrent(m_dir.path());
        EXPECT_EQ(m_app->OpenDocumentFile(QString::fromUtf8(name)), Doc()) << name;
    }
    // No save question either, although the document is modified: nothing is about to be replaced.
    EXPECT_TRUE(m_prompts.Records().empty());
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "abc");
}

TEST_F(Shell, SaveGoesToSaveAsWhenTheFileIsReadOnlyOrGone)
{
    MakeFile(QStringLiteral("a.twr"));
    Start({Path(QStringLiteral("a.twr"))});
    MakeModified();
    // The ordinary case first: the file can be written, so the save goes straight to it and no
    // chooser appears.
    Key(Qt::Key_S);
    EXPECT_TRUE(m_prompts.RecordsOf(Kind::SaveFile).empty());
    EXPECT_GT(QFileInfo(Path(QStringLiteral("a.twr"))).size(), 0);
    EXPECT_FALSE(Doc()->IsModified());

    QFile::setPermissions(Path(QStringLiteral("a.twr")), QFile::ReadOwner | QFile::ReadGroup);
    // The chooser is cancelled, so the document stays modified for the next step.
    m_prompts.QueueSaveFile(std::nullopt);
    Key(Qt::Key_S);
    auto choosers = m_prompts.RecordsOf(Kind::SaveFile);
    ASSERT_EQ(choosers.size(), 1u);
    // The full path of the current file is proposed, not an untitled name.
    EXPECT_EQ(choosers[0].options.proposedPath, Path(QStringLiteral("a.twr")));

    // Permission comes back before the file is removed, so that the next save meets a missing file
    // and not a protected one.
    QFile::setPermissions(Path(QStringLiteral("a.twr")), QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(Path(QStringLiteral("a.twr")));
    m_prompts.QueueSaveFile(Path(QStringLiteral("b.twr")));
    Key(Qt::Key_S);
    // The count includes the chooser cancelled above.
    EXPECT_EQ(m_prompts.RecordsOf(Kind::SaveFile).size(), 2u);
    EXPECT_EQ(Caption(), QStringLiteral("b.twr - Velmor Tintwright"));
    EXPECT_EQ(m_app->GetRecentFileList()[0], Path(QStringLiteral("b.twr")));
}

// The chooser's own confirmation does not lift the file's protection: the
// save is refused and the file stays as it was.
TEST_F(Shell, ReadOnlyProjectIsNeverReplaced)
{
    MakeFile(QStringLiteral("a.twr"));
    Start({Path(QStringLiteral("a.twr"))});
    MakeModified();
    // The file starts out empty, so a real save fills it first. The comparisons below need bytes
    // that a wrong save could destroy.
    Key(Qt::Key_S);
    QFile f(Path(QStringLiteral("a.twr")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray old = f.readAll();
    f.close();
    ASSERT_FALSE(old.isEmpty());
    QFile::setPermissions(Path(QStringLiteral("a.twr")), QFile::ReadOwner | QFile::ReadGroup);
    MakeModified("changed");

    const QString denied = Path(QStringLiteral("a.twr")) + QStringLiteral(" へのｱｸｾｽは拒否されました。");
    for (const char* how : {"Ctrl+S", "Save As"}) {
        SCOPED_TRACE(how);
        m_prompts.ClearRecords();
        // Both ways reach the chooser, and there the user picks the same protected file.
        m_prompts.QueueSaveFile(Path(QStringLiteral("a.twr")));
        if (QByteArray(how) == "Ctrl+S")
            Key(Qt::Key_S);
        else
            Choose(ID_FILE_SAVE_AS);
        EXPECT_EQ(m_prompts.RecordsOf(Kind::SaveFile).size(), 1u);
        const auto messages = m_prompts.RecordsOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, denied);
        EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
        // A refused save must leave the document modified, or the next New or exit would drop the
        // text without asking.
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(Caption(), QStringLiteral("a.twr - Velmor Tintwright"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
        f.close();
        // The listing includes hidden entries, so a temporary file left behind by the refused save
        // would show as well.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("a.twr")});
    }
    EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "changed");
}

TEST_F(Shell, FailedSaveAsKeepsTheDocumentAndWhatWasThere)
{
    // A folder that bears a project's name, so that the save meets something it cannot replace
    // with a file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("keep.twr")));
    Start();
    MakeModified();
    // One target lies in a folder that does not exist, the other is itself a folder.
    for (const char* target : {"nowhere/x.twr", "keep.twr"}) {
        m_prompts.ClearRecords();
        m_prompts.QueueSaveFile(Path(QString::fromUtf8(target)));
        Choose(ID_FILE_SAVE_AS);
        const auto messages = m_prompts.RecordsOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1u) << target;
        EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(Caption(), QStringLiteral("無題 - Velmor Tintwright"));
        EXPECT_EQ(m_app->GetRecentFileList().GetCount(), 0);
    }
    // The save must not create the missing folder on its own.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("nowhere"))));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("keep.twr"))).isDir());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(Shell, RecentFileItemsFollowOpensAndSaves)
{
    // Files in the current folder are listed by bare name, which the comparisons below rely on.
    QDir::setCurrent(m_dir.path());
    for (int i = 1; i <= 6; ++i)
        MakeFile(QStringLiteral("f%1.twr").arg(i));
    Start();
    for (int i = 1; i <= 5; ++i) {
        m_prompts.QueueOpenFile(Path(QStringLiteral("f%1.twr").arg(i)));
        Key(Qt::Key_O);
    }
    // The newest comes first. The ampersand makes the digit the item's access key.
    EXPECT_EQ(RecentItems(), (QStringList{"&1 f5.twr", "&2 f4.twr", "&3 f3.twr", "&4 f2.twr", "&5 f1.twr"}));

    m_prompts.QueueOpenFile(Path(QStringLiteral("f6.twr")));
    Key(Qt::Key_O);
    // The list holds five, so the sixth file pushes out f1.
    EXPECT_EQ(RecentItems(), (QStringList{"&1 f6.twr", "&2 f5.twr", "&3 f4.twr", "&4 f3.twr", "&5 f2.twr"}));

    // The third item is f4. Opening it moves it to the top, and f6 and f5 each slip down one
    // place.
    Choose(ID_FILE_MRU_FILE3);
    EXPECT_EQ(Caption(), QStringLiteral("f4.twr - Velmor Tintwright"));
    EXPECT_EQ(RecentItems(), (QStringList{"&1 f4.twr", "&2 f6.twr", "&3 f5.twr", "&4 f3.twr", "&5 f2.twr"}));

    // Another current folder: full paths.
    QDir::setCurrent(QDir::rootPath());
    EXPECT_TRUE(RecentItems()[0].startsWith("&1 /")) << RecentItems()[0].toStdString();
    EXPECT_TRUE(RecentItems()[0].endsWith("/f4.twr"));

    // An item whose file is gone: the file error, and the item goes.
    QFile::remove(Path(QStringLiteral("f5.twr")));
    // After that move the third item is f5, the file just deleted.
    Choose(ID_FILE_MRU_FILE3);
    const auto messages = m_prompts.RecordsOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, Path(QStringLiteral("f5.twr")) + QStringLiteral(" が見つかりませんでした。"));
    // Back in the test folder, so that the items are bare names again.
    QDir::setCurrent(m_dir.path());
    // Four items are left. f1, pushed out earlier, does not come back to fill the gap.
    EXPECT_EQ(RecentItems(), (QStringList{"&1 f4.twr", "&2 f6.twr", "&3 f3.twr", "&4 f2.twr"}));
    EXPECT_EQ(Caption(), QStringLiteral("f4.twr - Velmor Tintwright"));

    // The list is carried into the next run.
    Exit();
    Start();
    // The entry that was dropped stays dropped in the next run too.
    EXPECT_EQ(RecentItems(), (QStringList{"&1 f4.twr", "&2 f6.twr", "&3 f3.twr", "&4 f2.twr"}));
}

// A file that is not a project is reported and not opened, however it is
// opened: it names no window, joins no recent-file list (an entry of it
// goes), and a later save never writes over it.
TEST_F(Shell, AFileOfAnotherKindIsNotOpened)
{
    // Kept for the end of the test, where the file must still hold exactly these bytes.
    const QByteArray notes("plain text, not a project\r\n");
    MakeFile(QStringLiteral("a.twr"));
    MakeFile(QStringLiteral("notes.twr"), notes);
    const QString wrongKind = QStringLiteral("ファイル形式が違います。");
    // Expects a single report and then clears the records, so that the next part counts from zero.
    // A failed ASSERT in here leaves the lambda and not the test.
    auto expectReported = [&] {
        const auto messages = m_prompts.RecordsOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, wrongKind);
        EXPECT_EQ(messages[0].icon, MsgIcon::Error);
        m_prompts.ClearRecords();
    };

    // On the command line: the program runs on with a new document.
    Start({Path(QStringLiteral("notes.twr"))});
    expectReported();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Velmor Tintwright"));
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(m_app->GetRecentFileList().GetCount(), 0);

    // From the File menu, over a project with changes the user did not save.
    m_prompts.QueueOpenFile(Path(QStringLiteral("a.twr")));
    // a.twr is opened while nothing is modified, so no save question comes in between.
    Key(Qt::Key_O);
    MakeModified("kept");
    // The answer is for the save question, which comes before the chooser.
    m_prompts.QueueMessageAnswer(MsgAnswer::No);
    m_prompts.QueueOpenFile(Path(QStringLiteral("notes.twr")));
    Key(Qt::Key_O);
    const auto messages = m_prompts.RecordsOf(Kind::Message);
    // The save question is the first message and the refusal the second.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, wrongKind);
    m_prompts.ClearRecords();
    EXPECT_EQ(Caption(), QStringLiteral("a.twr - Velmor Tintwright"));
    // Answering No gave leave to drop the changes, but the refused file replaced nothing, so the
    // text and its modified state are still there.
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "kept");
    // A full path this time, since the file does not lie in the current folder.
    EXPECT_EQ(RecentItems(), QStringList{QStringLiteral("&1 ") + Path(QStringLiteral("a.twr"))});
    // The save goes to a.twr without asking. Had the document taken over the refused name, it
    // would have written over the notes.
    Key(Qt::Key_S);
    EXPECT_TRUE(m_prompts.Records().empty());
    EXPECT_GT(QFileInfo(Path(QStringLiteral("a.twr"))).size(), 0);
    QFile f(Path(QStringLiteral("notes.twr")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), notes);
    Exit();

    // A recent-file entry of it from an earlier run goes.
    for (const char* entry : {"File1=notes.twr", "File2=a.twr"})
        Settings().WriteProfileString(settings::kSectionRecentFiles, std::string(entry, 5),
            QFile::encodeName(Path(QString::fromUtf8(entry + 6))).toStdString());
    // The entries are written between two runs, because the list is read from the settings at the
    // start.
    Start();
    ASSERT_EQ(m_app->GetRecentFileList()[0], Path(QStringLiteral("notes.twr")));
    Choose(ID_FILE_MRU_FILE1);
    expectReported();
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Velmor Tintwright"));
    // With the bad entry gone, a.twr moves up from second place to first.
    EXPECT_EQ(m_app->GetRecentFileList()[0], Path(QStringLiteral("a.twr")));
    EXPECT_EQ(m_app->GetRecentFileList().GetCount(), 1);
}

// Another program, or another copy, changed the project since this copy
// loaded or saved it: a save over it asks first. いいえ leaves the file and
// the document as they are; はい saves, and the next save asks nothing.
TEST_F(Shell, SavingOverAFileAnotherProgramChangedAsksFirst)
{
    // The first element is the access time and the second the modification time. Both get the same
    // value, nanoseconds included, so that a copy can be given exactly the time of another file.
    auto setModified = [](const QString& path, const struct timespec& when) {
        const struct timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    // st_mtim carries the nanoseconds. Whole seconds would not be enough to give the copy below an
    // equal time.
    auto modifiedOf = [](const QString& path) {
        struct stat st = {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return st.st_mtim;
    };
    struct Change
    {
        const char* name;
        // Changes the file at the given path behind the program's back.
        std::function<void(const QString&)> make;
        // Whether the next save has to ask first.
        bool asks;
    };
    const Change changes[] = {
        {"none", [](const QString&) {}, false},
        {"written in place, longer",
            [](const QString& path) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::Append));
                f.write("more");
            },
            true},
        {"same bytes, a later time",
            [&](const QString& path) {
                // One second later with the same size: the time alone must be enough to raise the
                // question.
                struct timespec when = modifiedOf(path);
                when.tv_sec += 1;
                setModified(path, when);
            },
            true},
        {"replaced by a copy of the same size and time",
            [&](const QString& path) {
                // The time is read before the copy is made and set on the copy before the rename,
                // which does not alter it. Size and time then match the old file, and what differs
                // is the file itself, as its inode number shows.
                const struct timespec when = modifiedOf(path);
                const QString copy = path + QStringLiteral(".new");
                ASSERT_TRUE(QFile::copy(path, copy));
                setModified(copy, when);
                ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
            },
            true},
    };
    // Reads the project back and compares its text, so the check does not depend on the rest of
    // the record. The substitute for an unreadable file cannot equal the expected text.
    auto textOf = [](const QByteArray& bytes) {
        MemoryStream in(std::string(bytes.constData(), std::size_t(bytes.size())));
        ProjectRecord r;
        return ReadProject(in, r) == ReadOutcome::Read ? r.text : std::string("(not a project)");
    };
    Start();
    int n = 0;
    for (const Change& change : changes) {
        // A change that asks is tried with both answers. One that does not runs once, and its Ok
        // merely fills the loop and is not queued.
        const std::vector<MsgAnswer> answers
            = change.asks ? std::vector{MsgAnswer::No, MsgAnswer::Yes} : std::vector{MsgAnswer::Ok};
        for (MsgAnswer answer : answers) {
            SCOPED_TRACE(std::string(change.name)
                + (answer == MsgAnswer::Yes       ? ", はい"
                        : answer == MsgAnswer::No ? ", いいえ"
                                                  : ""));
            // One round without a question and three changes with two answers each make seven
            // files, p1.twr to p7.twr. A fresh name keeps a round from meeting the file of the
            // round before.
            const QString path = Path(QStringLiteral("p%1.twr").arg(++n));
            // Save As makes this program the last one to have written the file. The text changes
            // next, and then the file changes without the program's knowledge.
            MakeModified("first");
            m_prompts.QueueSaveFile(path);
            Choose(ID_FILE_SAVE_AS);
            MakeModified("mine");
            change.make(path);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Taken after the change, so that refusing can be checked to keep the other program's
            // version and not merely the first one.
            const QByteArray theirs = f.readAll();
            f.close();
            m_prompts.ClearRecords();
            if (change.asks)
                m_prompts.QueueMessageAnswer(answer);
            Key(Qt::Key_S);

            const auto messages = m_prompts.RecordsOf(Kind::Message);
            ASSERT_EQ(messages.size(), change.asks ? 1u : 0u);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray now = f.readAll();
            f.close();
            // The same caption whatever the answer: the document keeps its name.
            EXPECT_EQ(Caption(), QFileInfo(path).fileName() + QStringLiteral(" - Velmor Tintwright"));
            if (change.asks) {
                EXPECT_EQ(messages[0].text,
                    path + QStringLiteral(" は他のプログラムによって変更されています。上書きしますか?"));
                EXPECT_EQ(messages[0].caption, QStringLiteral("Velmor Tintwright"));
                EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
                EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
            }
            if (change.asks && answer == MsgAnswer::No) {
                EXPECT_EQ(now, theirs);
                EXPECT_TRUE(Doc()->IsModified());
                EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "mine");
                // The document stays modified here. The next round sets its own text and uses Save
                // As, which does not ask about unsaved changes.
                continue;
            }
            EXPECT_EQ(textOf(now), "mine");
            EXPECT_FALSE(Doc()->IsModified());
            // What this copy saved is what it now knows.
            m_prompts.ClearRecords();
            // A second save after はい shows that the remembered state of the file was renewed.
            // Otherwise the program would take its own write for someone else's.
            MakeModified("again");
            Key(Qt::Key_S);
            EXPECT_TRUE(m_prompts.Records().empty());
            EXPECT_FALSE(Doc()->IsModified());
        }
    }
    EXPECT_TRUE(m_prompts.AllAnswersUsed());
}

// A project's lone CR or LF is a character of its line: the edit shows it as
// its mark, never as a line break; a save of the unedited project writes its
// bytes back as they were; and the tags copied are those that tintwr-render
// makes of the project (the same lines through the same generator).
TEST_F(Shell, LoneCrAndLfOfAProjectAreCharactersOfTheirLine)
{
    const std::array<COLORREF, 4> corners = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
    // The text expected in the edit: the line is turned from CP932 into Unicode, then CR becomes
    // U+240D and LF becomes U+240A. A line of a, CR, b is thus expected as three characters with
    // the mark in the middle.
    auto shown = [](const std::string& line) {
        QString text = QString::fromStdString(Utf8FromCp932(line));
        text.replace(QLatin1Char('\r'), QChar(0x240D));
        text.replace(QLatin1Char('\n'), QChar(0x240A));
        return text;
    };
    // Gives an empty array when the file cannot be opened, which then fails the comparison with
    // the project's bytes.
    auto fileBytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    Start();
    int n = 0;
    for (const LoneLineBreakCase& c : LoneLineBreakCases()) {
        SCOPED_TRACE(c.name);
        ProjectRecord r;
        r.corners = corners;
        // The record carries the font that the view already uses.
        r.font = View()->GetPreviewFont().GetLogFont();
        r.text = c.text;
        MemoryStream out;
        WriteProject(r, out);
        const QByteArray bytes(reinterpret_cast<const char*>(out.Data().data()), qsizetype(out.Data().size()));
        const QString path = Path(QStringLiteral("lone%1.twr").arg(++n));
        MakeFile(QFileInfo(path).fileName(), bytes);
        m_prompts.QueueOpenFile(path);
        Key(Qt::Key_O);
        ASSERT_EQ(Caption(), QFileInfo(path).fileName() + QStringLiteral(" - Velmor Tintwright"));

        const QTextDocument* doc = View()->GetTextEdit().GetWidget()->document();
        // Each block is one line of the edit. A lone CR or LF taken for a line break would raise
        // the count above the expected number of lines.
        ASSERT_EQ(doc->blockCount(), int(c.lines.size()));
        for (int i = 0; i < doc->blockCount(); ++i)
            EXPECT_EQ(doc->findBlockByNumber(i).text(), shown(c.lines[std::size_t(i)])) << "line " << i;
        // Reading the text back must turn the marks into the original CR and LF characters again.
        EXPECT_EQ(View()->GetTextEdit().GetWindowText(), c.text);

        // Written anew (a new file replaces the old one), with the same bytes.
        auto inodeOf = [&] {
            struct stat st = {};
            EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            return st.st_ino;
        };
        // A different inode after the save proves that the file was really written. Equal bytes
        // alone would also be found if the save had done nothing.
        const auto before = inodeOf();
        Key(Qt::Key_S);
        EXPECT_NE(inodeOf(), before);
        EXPECT_EQ(fileBytes(path), bytes);

        // Emptied first, so that a command that copies nothing cannot pass on the text of the case
        // before.
        QApplication::clipboard()->clear();
        Choose(ID_FILE_COPY_TAGS);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        ASSERT_TRUE(copied);
        // The generator works in CP932, while the clipboard text is read here as UTF-8, so the
        // expected tags are converted.
        EXPECT_EQ(
            copied->data(QStringLiteral("text/plain")).toStdString(), Utf8FromCp932(BuildTagsText(c.lines, corners)));

        // The preview page holds the same tags.
        ClickTab(View()->GetTabCtrl(), CMyView::kSourceTab);
        // No conversion here: the page is searched for the CP932 bytes as the generator makes
        // them.
        const QByteArray page = fileBytes(QFile::decodeName(View()->GetPreviewPath().c_str()));
        EXPECT_TRUE(page.contains(QByteArray::fromStdString(BuildTagsText(c.lines, corners))));
        // Back to the edit tab, so that the next case starts from the same page as the first.
        ClickTab(View()->GetTabCtrl(), CMyView::kEditTab);
    }
    EXPECT_TRUE(m_prompts.RecordsOf(Kind::Message).empty());
}

TEST_F(Shell, MissingFileOnTheCommandLineEndsTheProgram)
{
    // The application is built by hand because the value that Run() returns is part of what is
    // checked.
    auto app = std::make_unique<CMyApp>(ExePath());
    app->SetPrompts(&m_prompts);
    // The argument with a dash must be passed over: the single message names missing.twr, not the
    // switch.
    app->SetArguments({QStringLiteral("tintwr"), QStringLiteral("-switch"), Path(QStringLiteral("missing.twr"))});
    EXPECT_NE(app->Run(), 0);
    EXPECT_EQ(app->GetMainWnd(), nullptr);
    const auto messages = m_prompts.RecordsOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, Path(QStringLiteral("missing.twr")) + QStringLiteral(" が見つかりませんでした。"));
    EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
    // Windows that are waiting for deletion go now, before the check that none is left visible.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible());
    // The frame made for it wrote its settings as it went.
    EXPECT_TRUE(settings::ReadWindowPlacement(Settings()).has_value());
}

TEST_F(Shell, PlacementIsCarriedIntoTheNextRun)
{
    Start();
    // The normal geometry is set before maximising, so that there are two states to save: the
    // rectangle and the fact that the window is maximised.
    Frame()->setGeometry(100, 80, 640, 480);
    Frame()->showMaximized();
    Exit();
    std::optional<WINDOWPLACEMENT> wp = settings::ReadWindowPlacement(Settings());
    ASSERT_TRUE(wp.has_value());
    EXPECT_EQ(wp->showCmd, unsigned(SW_SHOWMAXIMIZED));
    // The rectangle holds edges, not a size: 100 + 640 = 740 and 80 + 480 = 560. It is the normal
    // rectangle, although the window was maximised when it closed.
    EXPECT_EQ(wp->rcNormalPosition, (RECT32{100, 80, 740, 560}));

    Start();
    EXPECT_TRUE(Frame()->isMaximized());
    EXPECT_EQ(Frame()->normalGeometry(), QRect(100, 80, 640, 480));
    // This run ends with the window at its normal size, so the next one must not open maximised
    // again.
    Frame()->showNormal();
    Exit();

    Start();
    EXPECT_FALSE(Frame()->isMaximized());
    EXPECT_EQ(Frame()->geometry(), QRect(100, 80, 640, 480));
    Stop();

    // Minimised opens normal.
    WINDOWPLACEMENT saved;
    saved.showCmd = SW_SHOWMINIMIZED;
    // As edges: 650 - 50 gives the width of 600 and 540 - 40 the height of 500 expected below.
    saved.rcNormalPosition = {50, 40, 650, 540};
    settings::WriteWindowPlacement(Settings(), saved);
    Start();
    EXPECT_FALSE(Frame()->isMinimized());
    EXPECT_FALSE(Frame()->isMaximized());
    EXPECT_EQ(Frame()->geometry(), QRect(50, 40, 600, 500));
}

// A saved normal rectangle that cannot make a window one sees counts as not
// saved; the show state is still honoured where it shows the window.
TEST_F(Shell, PlacementThatShowsNoWindowFallsBackToTheDefault)
{
    Start();
    // Measured in a run without saved settings. The cases compare with it rather than with a fixed
    // size.
    const QSize defaultSize = Frame()->size();
    Stop();
    // Removes whatever that run saved, so that the cases start from their own placement.
    QFile::remove(SettingsPath());

    const struct
    {
        const char* name;
        unsigned showCmd;
        // Left, top, right and bottom edges. The widest case runs from INT32_MIN + 1 to INT32_MAX,
        // a width of 4294967294, which a signed 32-bit subtraction cannot hold.
        RECT32 rect;
        bool used; // the rectangle becomes the normal geometry
        // Whether the window is expected to open maximised. A useless rectangle does not cancel
        // this, while a minimised state opens as normal.
        bool maximised;
    } cases[] = {
        {"normal", SW_SHOWNORMAL, {100, 80, 740, 560}, true, false},
        {"empty", SW_SHOWNORMAL, {100, 80, 100, 80}, false, false},
        {"no width", SW_SHOWNORMAL, {100, 80, 100, 560}, false, false},
        {"no height", SW_SHOWNORMAL, {100, 80, 740, 80}, false, false},
        {"inverted", SW_SHOWNORMAL, {740, 560, 100, 80}, false, false},
        {"wider than any window", SW_SHOWNORMAL, {INT32_MIN + 1, 0, INT32_MAX, 100}, false, false},
        {"off every screen", SW_SHOWNORMAL, {-5000, 9000, -4400, 9500}, false, false},
        {"minimised and off every screen", SW_SHOWMINIMIZED, {-5000, 9000, -4400, 9500}, false, false},
        {"maximised and off every screen", SW_SHOWMAXIMIZED, {-5000, 9000, -4400, 9500}, false, true},
        {"minimised and inverted", SW_SHOWMINIMIZED, {740, 560, 100, 80}, false, false},
        {"maximised and inverted", SW_SHOWMAXIMIZED, {740, 560, 100, 80}, false, true},
        {"maximised and empty", SW_SHOWMAXIMIZED, {0, 0, 0, 0}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WINDOWPLACEMENT saved;
        saved.showCmd = c.showCmd;
        saved.rcNormalPosition = c.rect;
        settings::WriteWindowPlacement(Settings(), saved);
        Start();
        EXPECT_TRUE(Frame()->isVisible());
        EXPECT_FALSE(Frame()->isMinimized());
        EXPECT_EQ(Frame()->isMaximized(), c.maximised);
        // geometry() of a maximised window is the area it fills, so the rectangle it would return
        // to is read from normalGeometry(). For the fallback just the size is compared, because
        // the place is left to the window system.
        const QRect normal = Frame()->isMaximized() ? Frame()->normalGeometry() : Frame()->geometry();
        if (c.used)
            EXPECT_EQ(normal, QRect(100, 80, 640, 480));
        else
            EXPECT_EQ(normal.size(), defaultSize);
        Stop();
    }
}

TEST_F(Shell, ReadMeOpensThePageBesideTheProgramOrSaysWhyNot)
{
    Start();
    // The page does not exist yet, so the first attempt must end in a message that names the full
    // path.
    Choose(ID_HELP_README);
    auto messages = m_prompts.RecordsOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
        QStringLiteral("'") + Path(QStringLiteral("tintwr.html"))
            + QStringLiteral("' を開くことができません。(Error:2)"));
    EXPECT_EQ(messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Velmor Tintwright"));

    MakeFile(QStringLiteral("tintwr.html"), "<html></html>");
    UrlCatcher catcher;
    // Sends file URLs to the catcher, so that no real browser is started.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    Choose(ID_HELP_README);
    // The handler refers to a local object, so it is removed before that object goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(Path(QStringLiteral("tintwr.html")))});
    // Still the one message of the failed attempt: opening the page adds none.
    EXPECT_EQ(m_prompts.RecordsOf(Kind::Message).size(), 1u);
}

TEST_F(Shell, ReadMeOfAnInstalledCopyIsFoundBesideItsBinFolder)
{
    struct Case
    {
        QStringList pages; // where read-me pages are, from the prefix
        // The folder whose page must win, from the prefix.
        QString opened;
    };
    // The first two cases have one page each, and the last two settle the order: the page beside
    // the program goes before the others, and share/doc/tintwr before share/tintwr.
    const Case cases[] = {
        {{QStringLiteral("share/tintwr")}, QStringLiteral("share/tintwr")},
        {{QStringLiteral("share/doc/tintwr")}, QStringLiteral("share/doc/tintwr")},
        {{QStringLiteral("share/tintwr"), QStringLiteral("share/doc/tintwr")}, QStringLiteral("share/doc/tintwr")},
        {{QStringLiteral("share/tintwr"), QStringLiteral("bin")}, QStringLiteral("bin")},
    };
    // Puts the program into bin, so that Path("") is the prefix of the installation.
    m_exeName = QStringLiteral("bin/tintwr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened.toStdString());
        // Clears the whole prefix, since a page from the case before could win over the one
        // expected here.
        QDir(m_dir.path()).removeRecursively();
        for (const QString& folder : c.pages) {
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
            MakeFile(folder + QStringLiteral("/tintwr.html"), "<html></html>");
        }
        // The program's own folder has to exist even when no page lies in it.
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("bin"))));
        Start();
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        Choose(ID_HELP_README);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(Path(c.opened + QStringLiteral("/tintwr.html")))});
        EXPECT_TRUE(m_prompts.RecordsOf(Kind::Message).empty());
        Stop();
    }
}

TEST_F(Shell, AboutShowsTheProgramAndClosesWithOk)
{
    Start();
    QStringList texts;
    QString title;
    // Choosing About does not return until the dialog closes, so the inspection is queued
    // beforehand and runs in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        // Labels without text are left out, so the list compared below holds just the lines one
        // can read.
        for (QLabel* l : dlg->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                texts.append(l->text());
        // The click closes the dialog and lets the command below return.
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK"))
                b->click();
    });
    Choose(ID_APP_ABOUT);
    EXPECT_EQ(title, QStringLiteral("バージョン情報"));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Velmor Tintwright"), QStringLiteral("v.2.0.0.1")}));
}

TEST_F(Shell, DroppedFilesOpenOneAfterAnotherAfterOnePrompt)
{
    for (const char* n : {"d1.twr", "d2.twr", "d3.twr"})
        MakeFile(QString::fromUtf8(n));
    Start();
    MakeModified();
    // A single answer for three files: a second question would find nothing queued and would raise
    // the message count below.
    m_prompts.QueueMessageAnswer(MsgAnswer::No);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path("d1.twr")), QUrl::fromLocalFile(Path("d2.twr")),
        QUrl::fromLocalFile(Path("d3.twr"))});
    // The drop goes to the text edit, which could take URLs as text by itself. The files must be
    // opened instead.
    QWidget* target = View()->GetTextEdit().GetWidget();
    const QPoint at = target->rect().center();
    // A drop follows an accepted drag enter, so the events are sent in that order.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Lets work that was posted by the drop run before the results are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(Doc()->GetPathName(), Path("d3.twr"));
    EXPECT_EQ(m_prompts.RecordsOf(Kind::Message).size(), 1u);
    EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "abc"); // empty files change nothing but the name
    EXPECT_EQ(m_app->GetRecentFileList()[0], Path("d3.twr"));
    // Newest first: d3 at index 0, d2 at 1 and d1 at 2, which shows that the files were opened in
    // the order given.
    EXPECT_EQ(m_app->GetRecentFileList()[2], Path("d1.twr"));
}

TEST_F(Shell, AltWithACharacterOpensItsMenuOrDoesNothing)
{
    Start();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* menu; // the menu it opens, if any
    } cases[] = {
        {Qt::Key_Q, Qt::AltModifier, nullptr},
        {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, nullptr},
        {Qt::Key_1, Qt::AltModifier, nullptr},
        {Qt::Key_Space, Qt::AltModifier, nullptr},
        {Qt::Key_F, Qt::AltModifier, "ファイル(&F)"},
        {Qt::Key_E, Qt::AltModifier, "編集(&E)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(int(c.mods) | int(c.key)).toString().toStdString());
        Key(c.key, c.mods);
        // The cast passes a null through, so no popup and a popup of another type both give null
        // and are compared as an empty title.
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_EQ(popup ? popup->title() : QString(), c.menu ? QString::fromUtf8(c.menu) : QString());
        if (popup)
            popup->close();
        // An opened menu may have taken the focus. It goes back to the edit, so that the next key
        // starts from the same place.
        QApplication::setActiveWindow(Frame());
        View()->GetTextEdit().GetWidget()->setFocus();
        // Checked for the keys without a menu as well: they must not leave their character in the
        // text.
        EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "");
        EXPECT_FALSE(Doc()->IsModified());
    }
    // The same key without Alt types.
    Key(Qt::Key_Q, Qt::NoModifier);
    // The counterpart of the cases above: it shows that the edit had the focus and would have
    // taken a character.
    EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "q");
    EXPECT_TRUE(Doc()->IsModified());
}

// A project whose text goes into the edit in many pieces once the view's
// pieces are made small.
class LargeLoad : public Shell
{
protected:
    // The piece size for the tests, in bytes. The text is at least 40 times as long, 163840 bytes,
    // so it takes many steps to load.
    static constexpr std::size_t kPiece = 4096;

    void SetUp() override
    {
        Shell::SetUp();
        ProjectRecord r;
        r.corners = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)};
        // The lines mix double-byte, half-width and markup characters, and each has its own
        // number, so a piece that is lost, doubled or cut within a character changes the text.
        for (int i = 0; r.text.size() < 40 * kPiece; ++i)
            r.text += Cp932FromUtf8("行") + std::to_string(i) + Cp932FromUtf8(" グラデーション ｶﾅ <&>\r\n");
        // Kept in CP932, the form in which GetWindowText() is compared with it.
        m_text = r.text;
        MemoryStream out;
        WriteProject(r, out);
        m_bytes = QByteArray(reinterpret_cast<const char*>(out.Data().data()), qsizetype(out.Data().size()));
        MakeFile(QStringLiteral("big.twr"), m_bytes);
    }
    // Call it after Start(), since the limit belongs to the view, and before the load that it
    // should affect. The other limits keep their defaults.
    void UseSmallPieces()
    {
        CMyView::SizeLimits limits;
        limits.loadPiece = kPiece;
        View()->SetSizeLimits(limits);
    }
    // Gives an empty array when the file cannot be opened. Tests compare the result with m_bytes
    // to show that a cancelled load left the file alone.
    QByteArray FileBytes() const
    {
        QFile f(Path(QStringLiteral("big.twr")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::string m_text;
    QByteArray m_bytes;
};

TEST_F(LargeLoad, TextGoesInWithItsProgressAndTheWindowTakesNoInputMeanwhile)
{
    Start();
    UseSmallPieces();
    // Gives Ctrl+V something to paste, so that a paste that got through would change the text.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QPlainTextEdit* edit = View()->GetTextEdit().GetWidget();
    // Typing, pasting, a new document and another tab, all while it loads.
    m_prompts.SetProgressAction([&](CProgress&) {
        TypeAscii(edit, "x");
        Key(Qt::Key_V);
        Key(Qt::Key_N);
        ClickTab(View()->GetTabCtrl(), CMyView::kSourceTab);
    });
    m_prompts.QueueOpenFile(Path(QStringLiteral("big.twr")));
    Choose(ID_FILE_OPEN);
    // The action refers to local variables and would send its input again in a later load, so it
    // is taken away.
    m_prompts.SetProgressAction({});

    // A plain comparison inside EXPECT_TRUE, so that a failure does not print two texts of this
    // length.
    EXPECT_TRUE(View()->GetTextEdit().GetWindowText() == m_text);
    EXPECT_FALSE(Doc()->IsModified());
    // Loading in pieces must not leave steps that the user could undo one by one.
    EXPECT_FALSE(View()->GetTextEdit().CanUndo());
    EXPECT_EQ(View()->GetActiveIndex(), CMyView::kEditTab);
    EXPECT_EQ(View()->GetColorBox(3).GetColor(), RGB(10, 11, 12));
    EXPECT_EQ(Caption(), QStringLiteral("big.twr - Velmor Tintwright"));
    // Ctrl+N in the middle of the load led to no save question either.
    EXPECT_TRUE(m_prompts.RecordsOf(Kind::Message).empty());
    const auto progress = m_prompts.RecordsOf(Kind::Progress);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].text, QStringLiteral("読み込んでいます..."));
    EXPECT_EQ(progress[0].caption, QStringLiteral("Velmor Tintwright"));
    const auto& steps = m_prompts.ProgressSteps();
    // Over 40 pieces of text should give about as many reports. The lower bound leaves room for
    // pieces that are cut a little differently.
    ASSERT_GE(steps.size(), 30u);
    // The total is counted in bytes of the CP932 text, not in characters.
    EXPECT_EQ(steps.back().total, qint64(m_text.size()));

    // Once loaded, the window takes input again.
    TypeAscii(edit, "x");
    // One typed character is enough to show that the edit is enabled again.
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(LargeLoad, ClosingTheWindowCancelsTheLoadAndThenClosesItWithoutAQuestion)
{
    Start();
    UseSmallPieces();
    MakeModified();
    // The save question comes before the load, as for any open.
    m_prompts.QueueMessageAnswer(MsgAnswer::No);
    // Closes the window from within the load, which is still working with the view at that moment.
    m_prompts.SetProgressAction([&](CProgress&) { Frame()->close(); });
    m_prompts.QueueOpenFile(Path(QStringLiteral("big.twr")));
    Choose(ID_FILE_OPEN);

    // The window has to outlive the load: the close has so far just cancelled it.
    ASSERT_NE(Frame(), nullptr);
    // One report means that the load stopped at the first chance.
    EXPECT_EQ(m_prompts.ProgressSteps().size(), 1u);
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Velmor Tintwright"));
    EXPECT_EQ(View()->GetTextEdit().GetWindowTextLength(), 0);
    EXPECT_FALSE(Doc()->IsModified());
    // Delivers the close that was put off until the load had ended. After it the main window is
    // gone.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_app->GetMainWnd(), nullptr);
    // The one message is the save question from before the load. The document is empty and
    // unmodified after the cancel, so closing asks nothing.
    EXPECT_EQ(m_prompts.RecordsOf(Kind::Message).size(), 1u);
    EXPECT_TRUE(m_prompts.AllAnswersUsed());
    EXPECT_EQ(FileBytes(), m_bytes);
}

TEST_F(LargeLoad, CancelledLoadStartsAfreshAndKeepsTheRecentFile)
{
    // Loading the project at the start puts it first in the recent files. New then clears the
    // document, and the small pieces apply to the second load alone.
    Start({Path(QStringLiteral("big.twr"))});
    Choose(ID_FILE_NEW);
    UseSmallPieces();
    m_prompts.SetProgressAction([](CProgress& p) { p.Cancel(); });
    Choose(ID_FILE_MRU_FILE1);

    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Velmor Tintwright"));
    EXPECT_EQ(View()->GetTextEdit().GetWindowTextLength(), 0);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(m_prompts.RecordsOf(Kind::Message).empty());
    // A cancel is not a failure, so the entry stays, unlike that of a missing file or of a file of
    // another kind.
    EXPECT_EQ(m_app->GetRecentFileList()[0], Path(QStringLiteral("big.twr")));
    EXPECT_EQ(FileBytes(), m_bytes);
}

// Escape cancels the load as キャンセル does, whether the progress window
// shows yet or not: the key reaches the main window.
TEST_F(LargeLoad, EscapeCancelsTheLoad)
{
    Start();
    UseSmallPieces();
    // NoModifier is passed because Key() called with a key alone sends it with Ctrl, as in the
    // Ctrl+S and Ctrl+O steps.
    m_prompts.SetProgressAction([&](CProgress&) { Key(Qt::Key_Escape, Qt::NoModifier); });
    m_prompts.QueueOpenFile(Path(QStringLiteral("big.twr")));
    Choose(ID_FILE_OPEN);
    m_prompts.SetProgressAction({});

    // The first Escape must already stop the load, so there is no second report.
    EXPECT_EQ(m_prompts.ProgressSteps().size(), 1u);
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Velmor Tintwright"));
    EXPECT_EQ(View()->GetTextEdit().GetWindowTextLength(), 0);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(m_prompts.RecordsOf(Kind::Message).empty());
    EXPECT_EQ(FileBytes(), m_bytes);
}

// キャンセル while the file on the command line loads leaves the window,
// with a new document, as a load from the File menu does.
TEST_F(LargeLoad, CancelAtStartUpLeavesAnUntitledWindow)
{
    // The load runs inside Start(), before a test can give the view smaller pieces, so the text
    // itself must be long: at least 1048576 + 16384 = 1064960 bytes.
    ProjectRecord r;
    while (r.text.size() < (1u << 20) + 4 * kPiece)
        r.text += m_text;
    MemoryStream out;
    WriteProject(r, out);
    const QByteArray bytes(reinterpret_cast<const char*>(out.Data().data()), qsizetype(out.Data().size()));
    MakeFile(QStringLiteral("huge.twr"), bytes);
    // Set before Start(), because the load is over when Start() returns.
    m_prompts.SetProgressAction([](CProgress& p) { p.Cancel(); });
    Start({Path(QStringLiteral("huge.twr"))});
    m_prompts.SetProgressAction({});

    ASSERT_NE(Frame(), nullptr);
    // Shows that the load did report progress and was stopped there. Without a report the cancel
    // would not have been tried at all.
    EXPECT_EQ(m_prompts.ProgressSteps().size(), 1u);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Velmor Tintwright"));
    EXPECT_EQ(View()->GetTextEdit().GetWindowTextLength(), 0);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(m_prompts.RecordsOf(Kind::Message).empty());
    QFile f(Path(QStringLiteral("huge.twr")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

// Over the view's usual piece, so that the defaults load it in pieces: a
// window that is shown only after the load would lay every line out again
// at its first size.
TEST_F(LargeLoad, AProjectOnTheCommandLineFillsAWindowAlreadyShown)
{
    ProjectRecord r;
    while (r.text.size() < (1u << 20) + 4 * kPiece)
        r.text += m_text;
    MemoryStream out;
    WriteProject(r, out);
    MakeFile(QStringLiteral("huge.twr"),
        QByteArray(reinterpret_cast<const char*>(out.Data().data()), qsizetype(out.Data().size())));

    // Stays at -1 unless a visible frame is found while the text loads, so the check for a
    // positive width proves that the window was already up.
    int shownWidth = -1;
    m_prompts.SetProgressAction([&](CProgress&) {
        // The load runs inside Start(), so the frame is looked up among the top-level widgets. The
        // width is taken once, at the first report that finds the window visible.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* frame = qobject_cast<CFrameWnd*>(w); frame && frame->isVisible() && shownWidth < 0)
                shownWidth = static_cast<CMyView*>(frame->GetActiveView())->GetTextEdit().GetWidget()->width();
    });
    Start({Path(QStringLiteral("huge.twr"))});
    m_prompts.SetProgressAction({});

    ASSERT_NE(Frame(), nullptr);
    EXPECT_FALSE(m_prompts.ProgressSteps().empty());
    EXPECT_GT(shownWidth, 0);
    // The same width after the load means that the lines were not laid out again for another
    // window size.
    EXPECT_EQ(View()->GetTextEdit().GetWidget()->width(), shownWidth);
    EXPECT_TRUE(View()->GetTextEdit().GetWindowText() == r.text);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Caption(), QStringLiteral("huge.twr - Velmor Tintwright"));
}

} // namespace

#include "shell_test.moc"
