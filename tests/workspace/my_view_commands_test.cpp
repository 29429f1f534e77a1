/*
 * Runs the whole program and checks what its menu commands and shortcut keys do on the edit,
 * preview and source tabs. The fixture starts the main frame, gives the text edit the focus and
 * empties the clipboard. A test then sets a text, picks a tab, sends a command through Choose or
 * Key, and reads the result from the view, the clipboard or the preview file. Font, colour and
 * message prompts take their answer from m_prompts, so it has to be queued before the command is
 * chosen. Leaving the edit tab writes the preview file, which is why tests switch tabs before they
 * read the page.
 */
#include "app/my_app.h"
#include "core_gradient/tags_text.h"
#include "core_text/code_page.h"
#include "framework/control_id.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/font.h"
#include "framework/font_chooser.h"
#include "framework/frame_wnd.h"
#include "framework/screen_dpi.h"
#include "resources/command_ids.h"
#include "support/menu_driver.h"
#include "support/program_test.h"
#include "support/scripted_prompts.h"
#include "workspace/my_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = CScriptedPrompts::Kind;

// The longest a wait may take, in milliseconds. QTest::qWaitFor returns as soon as its condition
// holds, so a high value costs nothing on a passing run.
constexpr int kTimeoutMs = 15000;

// The program started with its settings and preview file in a temporary
// folder; commands go through the menus and keys of its main frame.
class WorkspaceCommands : public ProgramTest
{
protected:
    // The frame is made active and exposed before setFocus, because keys reach the edit through an
    // active window. The clipboard outlives a single test, so text left there would change which
    // commands are enabled. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override
    {
        ProgramTest::SetUp();
        Start();
        ASSERT_NE(Frame(), nullptr);
        Frame()->resize(600, 450);
        QApplication::setActiveWindow(Frame());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
        Edit()->setFocus();
        QApplication::clipboard()->clear();
    }

    void TearDown() override
    {
        EXPECT_FALSE(m_prompts.AnyUnexpected());
        ProgramTest::TearDown();
    }

    QPlainTextEdit* Source() const { return View()->GetSourceEdit().GetWidget(); }

    // The browser control answers with a set of OLECMDF bits. The enabled bit is tested by itself,
    // since a command can be supported and yet disabled.
    bool BrowserEnables(int cmd) const { return (View()->GetHtmlCtrl().QueryStatusWB(cmd) & OLECMDF_ENABLED) != 0; }

    // The user's text: typed, so that there is something to undo.
    void TypeText(const char* ascii) { TypeAscii(Edit(), ascii); }
    void SetCorners(const std::array<COLORREF, 4>& corners)
    {
        for (int i = 0; i < 4; ++i)
            View()->GetColorBox(i).SetColor(corners[std::size_t(i)]);
    }

    // Per tab, the commands that are enabled; every other command of
    // kCommands is grayed.
    struct EnablingCase
    {
        int tab;
        std::vector<UINT> enabled;
    };
    void ExpectEnabling(const std::vector<EnablingCase>& cases);

    // "abc" typed, "b" selected, "x" on the clipboard.
    void PrepareEdit()
    {
        // Emptying the edit from code and then typing leaves the three letters as the thing to
        // undo, so Undo ends at an empty text and not at the text of the previous case.
        View()->GetTextEdit().SetWindowText("");
        TypeText("abc");
        View()->GetTextEdit().SetSel(1, 2);
        SetClipboard(QStringLiteral("x"));
    }

    std::string PreviewPath() const { return View()->GetPreviewPath(); }
    bool PreviewExists() const { return QFile::exists(QFile::decodeName(PreviewPath().c_str())); }
    // A missing file gives an empty string, the same as an empty file, so a test that cares about
    // the difference asks PreviewExists. Binary mode keeps the CR LF pairs as they stand in the
    // file.
    std::string PreviewBytes() const
    {
        std::ifstream in(PreviewPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void RemovePreview() const { QFile::remove(QFile::decodeName(PreviewPath().c_str())); }

    static QString ClipboardText() { return QApplication::clipboard()->text(); }
    static void SetClipboard(const QString& text) { QApplication::clipboard()->setText(text); }
};

LOGFONT WithFace(LOGFONT lf, const char* face)
{
    lf.setFaceName(face);
    return lf;
}

// One text with its corner colours and the exact tags expected. Input is in the program's code
// page and output in UTF-8, so a double-byte character has different bytes in the two.
struct TagsCase
{
    const char* name;
    const char* text; // CP932
    std::array<COLORREF, 4> corners;
    const char* tagsUtf8;
};

// Colours are blended by position. With white, red, blue and black corners and a longest line of 3
// bytes, b is halfway along the top: 255 / 2 gives 127, so #ff7f7f. The e lies halfway in both
// directions, between #ff7f7f and #00007f, and 127 / 2 is cut to 63, so #7f3f7f.
TEST_F(WorkspaceCommands, CopyTagsPlacesTheTagsTextAloneFromEveryTab)
{
    // In the second case the character fills the last two of three bytes and takes the pure red of
    // the right corner, not the #7f0000 of the middle byte. In the third, lines without characters
    // give no tags, not even a line break tag.
    const TagsCase cases[] = {
        {"three lines", "abc\r\nde\r\nf", {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0)},
            "<font color=\"#ffffff\">a</font><font color=\"#ff7f7f\">b</font>"
            "<font color=\"#ff0000\">c</font><br>\r\n"
            "<font color=\"#7f7fff\">d</font><font color=\"#7f3f7f\">e</font><br>\r\n"
            "<font color=\"#0000ff\">f</font><br>\r\n"},
        {"double-byte character", "a\x82\xa0", {RGB(0, 0, 0), RGB(255, 0, 0), 0, 0},
            "<font color=\"#000000\">a</font><font color=\"#ff0000\">あ</font><br>\r\n"},
        {"line breaks only", "\r\n\r\n", {RGB(1, 2, 3), RGB(4, 5, 6), 0, 0}, ""},
    };
    for (const TagsCase& c : cases) {
        SCOPED_TRACE(c.name);
        SelectTab(CMyView::kEditTab);
        View()->GetTextEdit().SetWindowText(c.text);
        SetCorners(c.corners);
        for (int tab : {CMyView::kEditTab, CMyView::kPreviewTab, CMyView::kSourceTab}) {
            SCOPED_TRACE(tab);
            SelectTab(tab);
            // Both formats are filled beforehand, so HTML left over from the earlier content would
            // show up as a mismatch. The clipboard takes ownership of the object.
            auto* before = new QMimeData;
            before->setText(QStringLiteral("before"));
            before->setHtml(QStringLiteral("<b>before</b>"));
            QApplication::clipboard()->setMimeData(before);

            Choose(ID_FILE_COPY_TAGS);
            const QMimeData* now = QApplication::clipboard()->mimeData();
            ASSERT_NE(now, nullptr);
            // The tags as text and as an HTML fragment, the same UTF-8 bytes.
            QStringList formats = now->formats();
            formats.sort();
            EXPECT_EQ(formats, (QStringList{QStringLiteral("text/html"), QStringLiteral("text/plain")}));
            EXPECT_EQ(now->data(QStringLiteral("text/plain")), QByteArray(c.tagsUtf8));
            EXPECT_EQ(now->data(QStringLiteral("text/html")), QByteArray(c.tagsUtf8));
            EXPECT_EQ(now->text(), QString::fromUtf8(c.tagsUtf8));
        }
    }
    // An empty text is still text to paste.
    SelectTab(CMyView::kEditTab);
    // The case with nothing but line breaks has to stay last in the table: it is what leaves the
    // empty text on the clipboard for this check.
    EXPECT_TRUE(IsEnabled(ID_EDIT_PASTE));
}

// Commands in the order of the enabling tables below.
constexpr UINT kCommands[] = {ID_FILE_COPY_TAGS, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR,
    ID_EDIT_SELECT_ALL, ID_EDIT_FONT, ID_HTML_FONT, ID_HTML_BGCOLOR, ID_HTML_REFRESH};

// An id missing from a row is expected to be disabled, so a forgotten entry fails instead of
// passing unnoticed. Tabs are visited in the order given, so one may be listed twice to check that
// its state survives a visit to the others.
void WorkspaceCommands::ExpectEnabling(const std::vector<EnablingCase>& cases)
{
    for (const EnablingCase& c : cases) {
        SCOPED_TRACE(c.tab);
        SelectTab(c.tab);
        for (UINT id : kCommands) {
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
            EXPECT_EQ(IsEnabled(id), expected) << id;
        }
    }
}

// Typing makes Undo available, the selected b does the same for Cut, Copy and Delete, and the x on
// the clipboard for Paste. On the other two tabs the edit's selection and the clipboard text count
// for nothing, so these five are grayed. The edit tab comes again at the end to show that its
// selection and undo step were not lost on the way.
TEST_F(WorkspaceCommands, RulesFollowTheActiveTabWithTextSelectionAndClipboardText)
{
    TypeText("abc");
    View()->GetTextEdit().SetSel(1, 2);
    SetClipboard(QStringLiteral("x"));
    const std::vector<UINT> editTab = {ID_FILE_COPY_TAGS, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
        ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL, ID_EDIT_FONT, ID_HTML_FONT, ID_HTML_BGCOLOR};
    ExpectEnabling({
        {CMyView::kEditTab, editTab},
        {CMyView::kPreviewTab,
            {ID_FILE_COPY_TAGS, ID_EDIT_SELECT_ALL, ID_EDIT_FONT, ID_HTML_FONT, ID_HTML_BGCOLOR, ID_HTML_REFRESH}},
        {CMyView::kSourceTab, {ID_FILE_COPY_TAGS, ID_EDIT_SELECT_ALL, ID_EDIT_FONT}},
        {CMyView::kEditTab, editTab},
    });
}

// The rules run on every opening of a menu and before every command key:
// none of them may make the edit's byte index of its lines, a pass over the
// whole text, on any tab.
TEST_F(WorkspaceCommands, RulesReadNothingOfTheWholeText)
{
    TypeText("abc");
    View()->GetTextEdit().SetSel(1, 2);
    for (int tab : {CMyView::kEditTab, CMyView::kPreviewTab, CMyView::kSourceTab, CMyView::kEditTab}) {
        SCOPED_TRACE(tab);
        SelectTab(tab);
        // Typing changes the text, so an index made earlier no longer fits and a rule that needs
        // one would have to build it again. On the other tabs the empty string types nothing.
        TypeText(tab == CMyView::kEditTab ? "d" : "");
        // Read after the tab change and the typing, because those may build the index themselves.
        const std::size_t builds = View()->GetTextEdit().LineIndexBuilds();
        for (UINT id : kCommands)
            IsEnabled(id);
        EXPECT_EQ(View()->GetTextEdit().LineIndexBuilds(), builds);
    }
}

// An empty text leaves nothing to copy as tags or to select on the edit tab. Select All is still
// enabled on the other two, as the page has markup of its own. The image fills the clipboard
// without offering text, so Paste has to look at the format and not merely at whether the
// clipboard is empty.
TEST_F(WorkspaceCommands, RulesWithAnEmptyTextAndNoTextOnTheClipboard)
{
    auto* image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QApplication::clipboard()->setMimeData(image);
    ExpectEnabling({
        {CMyView::kEditTab, {ID_EDIT_FONT, ID_HTML_FONT, ID_HTML_BGCOLOR}},
        {CMyView::kPreviewTab, {ID_EDIT_SELECT_ALL, ID_EDIT_FONT, ID_HTML_FONT, ID_HTML_BGCOLOR, ID_HTML_REFRESH}},
        {CMyView::kSourceTab, {ID_EDIT_SELECT_ALL, ID_EDIT_FONT}},
    });
}

// One way to give an editing command, with the text and clipboard expected after it. From the
// state that PrepareEdit leaves, Cut turns abc into ac and puts b on the clipboard, while Paste
// replaces b by x and gives axc.
struct EditAction
{
    const char* name;
    UINT menuId; // 0: the key below
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* text;
    const char* clipboard;
};

const EditAction kEditActions[] = {
    {"Undo", ID_EDIT_UNDO, Qt::Key_unknown, {}, "", "x"},
    {"Ctrl+Z", 0, Qt::Key_Z, Qt::ControlModifier, "", "x"},
    {"Alt+Backspace", 0, Qt::Key_Backspace, Qt::AltModifier, "", "x"},
    {"Cut", ID_EDIT_CUT, Qt::Key_unknown, {}, "ac", "b"},
    {"Ctrl+X", 0, Qt::Key_X, Qt::ControlModifier, "ac", "b"},
    {"Shift+Delete", 0, Qt::Key_Delete, Qt::ShiftModifier, "ac", "b"},
    {"Copy", ID_EDIT_COPY, Qt::Key_unknown, {}, "abc", "b"},
    {"Ctrl+C", 0, Qt::Key_C, Qt::ControlModifier, "abc", "b"},
    {"Ctrl+Insert", 0, Qt::Key_Insert, Qt::ControlModifier, "abc", "b"},
    {"Paste", ID_EDIT_PASTE, Qt::Key_unknown, {}, "axc", "x"},
    {"Ctrl+V", 0, Qt::Key_V, Qt::ControlModifier, "axc", "x"},
    {"Shift+Insert", 0, Qt::Key_Insert, Qt::ShiftModifier, "axc", "x"},
    {"Delete", ID_EDIT_CLEAR, Qt::Key_unknown, {}, "ac", "x"},
};

TEST_F(WorkspaceCommands, EditCommandsActOnTheTextEditOnTheEditTab)
{
    for (const EditAction& a : kEditActions) {
        SCOPED_TRACE(a.name);
        PrepareEdit();
        // Typing in PrepareEdit marks the document modified, so the flag is cleared after it, just
        // before the command.
        Doc()->SetModifiedFlag(false);
        if (a.menuId)
            Choose(a.menuId);
        else
            Key(a.key, a.mods);
        EXPECT_EQ(View()->GetTextEdit().GetWindowText(), a.text);
        EXPECT_EQ(ClipboardText().toStdString(), a.clipboard);
        EXPECT_EQ(Doc()->IsModified(), std::string(a.text) != "abc");
    }

    // The last row, Delete, left ac in the edit, so the selection expected below is (0, 2).
    Choose(ID_EDIT_SELECT_ALL);
    const int length = View()->GetTextEdit().GetWindowTextLength();
    EXPECT_EQ(View()->GetTextEdit().GetSel(), std::make_pair(0, length));
}

TEST_F(WorkspaceCommands, PastedTextShowsAsItIsGenerated)
{
    // é has a best fit; the emoji and ♥ become "?", in the edit as in the tags.
    const QString foreign = QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80\xE2\x99\xA5");
    const auto paste = [this](bool byMenu) {
        if (byMenu)
            Choose(ID_EDIT_PASTE);
        else
            Key(Qt::Key_V, Qt::ControlModifier);
    };
    for (bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "menu" : "key");
        View()->GetTextEdit().SetWindowText("");
        Doc()->SetModifiedFlag(false);
        SetClipboard(foreign);
        paste(byMenu);
        EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "e??");
        // The program's bytes and the widget's own text are compared separately: a conversion
        // applied on reading alone would satisfy the check above and still show the foreign
        // characters on screen.
        EXPECT_EQ(View()->GetTextEdit().GetWidget()->toPlainText(), QStringLiteral("e??"));
        EXPECT_TRUE(Doc()->IsModified());
        Choose(ID_FILE_COPY_TAGS);
        EXPECT_EQ(ClipboardText(),
            QStringLiteral("<font color=\"#000000\">e</font><font color=\"#000000\">?</font>"
                           "<font color=\"#000000\">?</font><br>\r\n"));
    }
}

// The edit keeps its text and selection while another tab is shown, so a key that slipped through
// to it would give one of the results in the table, such as ac with b on the clipboard.
TEST_F(WorkspaceCommands, EditKeysDoNothingOnThePreviewAndSourceTabs)
{
    for (int tab : {CMyView::kPreviewTab, CMyView::kSourceTab}) {
        SCOPED_TRACE(tab);
        SelectTab(CMyView::kEditTab);
        PrepareEdit();
        SelectTab(tab);
        Doc()->SetModifiedFlag(false);
        for (const EditAction& a : kEditActions) {
            if (a.menuId)
                continue;
            SCOPED_TRACE(a.name);
            Key(a.key, a.mods);
            EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "abc");
            EXPECT_EQ(ClipboardText().toStdString(), "x");
        }
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_EQ(View()->GetActiveIndex(), tab);
    }
}

TEST_F(WorkspaceCommands, SelectAllThenCopyOnThePreviewAndSourceTabs)
{
    View()->GetTextEdit().SetWindowText("abc");
    struct Case
    {
        int tab;
        // Called after the tab has been opened, because the source edit does not hold the current
        // page before that.
        std::function<QString()> shown;
    };
    const Case cases[] = {
        {CMyView::kSourceTab, [this] { return Source()->toPlainText().trimmed(); }},
        {CMyView::kPreviewTab, [] { return QStringLiteral("abc"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        SelectTab(c.tab);
        SetClipboard(QStringLiteral("x"));
        EXPECT_FALSE(IsEnabled(ID_EDIT_COPY));
        Choose(ID_EDIT_SELECT_ALL);
        // The browser engine runs in processes of its own and reports a selection later, so Copy
        // may become enabled some time after the command has returned.
        ASSERT_TRUE(QTest::qWaitFor([&] { return IsEnabled(ID_EDIT_COPY); }, kTimeoutMs));
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ClipboardText().trimmed() == c.shown(); }, kTimeoutMs))
            << ClipboardText().toStdString();
    }
    const std::string source = View()->GetSourceEdit().GetWindowText();
    EXPECT_NE(source.find("c</font><br>"), std::string::npos);
}

// A command on the preview tab, and what it must leave behind.
struct PreviewCase
{
    const char* name;
    UINT id;
    // Queues the prompt's answer, with the view at hand for answers based on its current font or
    // colour. Null for a command that asks nothing.
    std::function<void(CScriptedPrompts&, CMyView&)> answer;
    bool refreshed; // the page written again and reloaded
    bool modified;
    const char* inPage;
};

// The rows build on each other: "same font" follows "new font" and so confirms DejaVu Serif again.
// A confirmed font rewrites the page and marks the document even when it is unchanged, while an
// unchanged colour does neither.
TEST_F(WorkspaceCommands, PreviewCommandsOnThePreviewTabRewriteAndReloadAtOnce)
{
    // RGB puts red in the lowest byte, so RGB(0x12, 0x34, 0x56) is the value 0x563412, yet the
    // page must say #123456. Three different bytes expose a swapped order.
    const PreviewCase cases[] = {
        {"refresh", ID_HTML_REFRESH, nullptr, true, false, "c</font><br>"},
        {"new font", ID_HTML_FONT,
            [](CScriptedPrompts& p, CMyView& v) {
                p.QueueFont(WithFace(v.GetPreviewFont().GetLogFont(), "DejaVu Serif"));
            },
            true, true, "font-family:'DejaVu Serif'"},
        {"same font", ID_HTML_FONT,
            [](CScriptedPrompts& p, CMyView& v) { p.QueueFont(v.GetPreviewFont().GetLogFont()); }, true, true,
            "font-family:'DejaVu Serif'"},
        {"font cancelled", ID_HTML_FONT, [](CScriptedPrompts& p, CMyView&) { p.QueueFont(std::nullopt); }, false, false,
            nullptr},
        {"new colour", ID_HTML_BGCOLOR, [](CScriptedPrompts& p, CMyView&) { p.QueueColor(RGB(0x12, 0x34, 0x56)); },
            true, true, "#123456"},
        {"same colour", ID_HTML_BGCOLOR, [](CScriptedPrompts& p, CMyView& v) { p.QueueColor(v.GetBgColor()); }, false,
            false, nullptr},
        {"colour cancelled", ID_HTML_BGCOLOR, [](CScriptedPrompts& p, CMyView&) { p.QueueColor(std::nullopt); }, false,
            false, nullptr},
    };
    View()->GetTextEdit().SetWindowText("abc");
    SelectTab(CMyView::kPreviewTab);
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        Doc()->SetModifiedFlag(false);
        // With the file gone, its presence after the command shows that this command wrote it.
        RemovePreview();
        const LOGFONT font = View()->GetPreviewFont().GetLogFont();
        const COLORREF bg = View()->GetBgColor();
        if (c.answer)
            c.answer(m_prompts, *View());
        m_prompts.ClearRecords();
        // The spy must exist before the command, or a signal sent early would be missed.
        QSignalSpy loads(Page(), &QWebEnginePage::loadFinished);

        Choose(c.id);
        EXPECT_EQ(Doc()->IsModified(), c.modified);
        // There is no wait here: a small page has to be in the file by the time the command
        // returns.
        EXPECT_EQ(PreviewExists(), c.refreshed);
        if (c.inPage) {
            EXPECT_NE(PreviewBytes().find(c.inPage), std::string::npos) << PreviewBytes();
        }
        if (c.refreshed) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return loads.count() > 0; }, kTimeoutMs));
        }
        if (c.id == ID_HTML_FONT) {
            EXPECT_EQ(m_prompts.RecordsOf(Kind::Font).at(0).initialFont, font);
        } else if (c.id == ID_HTML_BGCOLOR) {
            EXPECT_EQ(m_prompts.RecordsOf(Kind::Color).at(0).initialColor, bg);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return BrowserEnables(OLECMDID_REFRESH); }, kTimeoutMs));
    }
    EXPECT_TRUE(m_prompts.AllAnswersUsed());
}

TEST_F(WorkspaceCommands, PreviewFontAndColorOnTheEditTabWaitForTheTabToBeLeft)
{
    const struct
    {
        const char* name;
        UINT id;
        std::function<void(CScriptedPrompts&, CMyView&)> answer;
        const char* inPage;
    } cases[] = {
        {"font", ID_HTML_FONT,
            [](CScriptedPrompts& p, CMyView& v) {
                p.QueueFont(WithFace(v.GetPreviewFont().GetLogFont(), "DejaVu Sans Mono"));
            },
            "font-family:'DejaVu Sans Mono'"},
        {"colour", ID_HTML_BGCOLOR, [](CScriptedPrompts& p, CMyView&) { p.QueueColor(RGB(0xab, 0xcd, 0xef)); },
            "#abcdef"},
    };
    View()->GetTextEdit().SetWindowText("abc");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectTab(CMyView::kEditTab);
        Doc()->SetModifiedFlag(false);
        RemovePreview();
        c.answer(m_prompts, *View());
        Choose(c.id);
        EXPECT_TRUE(Doc()->IsModified());
        // Has to be checked before the next SelectTab, which writes the page.
        EXPECT_FALSE(PreviewExists());
        SelectTab(CMyView::kSourceTab);
        EXPECT_NE(PreviewBytes().find(c.inPage), std::string::npos);
    }
}

// The real chooser's answer when the user confirms it at once, or after
// clicking another family.
std::optional<LOGFONT> ChooserAnswer(const LOGFONT& initial, const char* family)
{
    // The dialog is built but not shown, and its selection is read directly. A family that is not
    // installed gives nullopt, the same value as a cancelled prompt, and the caller's check of the
    // face name then fails.
    CFontChooser dlg(initial, GetScreenLogPixelsY());
    if (family) {
        const QList<QListWidgetItem*> items = dlg.FamilyList()->findItems(QString::fromUtf8(family), Qt::MatchExactly);
        if (items.isEmpty())
            return std::nullopt;
        dlg.FamilyList()->setCurrentItem(items.first());
    }
    return dlg.SelectedLogFont();
}

// A font weight of 0 has to pass through the dialog unchanged. Were it to come back as 400,
// QFont's normal weight, the font-weight:0 in the page would change although the user picked
// nothing.
TEST_F(WorkspaceCommands, FontChoosersConfirmedAsTheyOpenedChangeNoFont)
{
    View()->GetTextEdit().SetWindowText("abc");
    SelectTab(CMyView::kPreviewTab);
    const LOGFONT preview = View()->GetPreviewFont().GetLogFont();
    ASSERT_EQ(preview.lfWeight, 0);
    const std::string page = PreviewBytes();
    ASSERT_NE(page.find("font-style:normal;font-weight:0;"), std::string::npos) << page;
    Doc()->SetModifiedFlag(false);
    m_prompts.QueueFont([](const LOGFONT& lf) { return ChooserAnswer(lf, nullptr); });
    Choose(ID_HTML_FONT);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(View()->GetPreviewFont().GetLogFont(), preview);
    EXPECT_EQ(PreviewBytes(), page);

    // Another family for the edits: upright and of normal weight as before.
    const LOGFONT editor = View()->GetEditorFont().GetLogFont();
    m_prompts.QueueFont([](const LOGFONT& lf) { return ChooserAnswer(lf, "DejaVu Sans Mono"); });
    Choose(ID_EDIT_FONT);
    const LOGFONT chosen = View()->GetEditorFont().GetLogFont();
    EXPECT_EQ(chosen.faceName(), "DejaVu Sans Mono");
    EXPECT_EQ(chosen.lfWeight, editor.lfWeight);
    EXPECT_EQ(chosen.lfItalic, 0);
    EXPECT_EQ(chosen.lfHeight, editor.lfHeight);
    EXPECT_FALSE(Edit()->font().italic());
    EXPECT_EQ(Edit()->font().weight(), QFont::Normal);
    EXPECT_TRUE(m_prompts.AllAnswersUsed());
}

// Choosing an editor font neither sets nor clears the modified flag, so it must come out of each
// row as it went in. The rows run in order: the font goes from start to large, stays large when
// cancelled, and returns to start.
TEST_F(WorkspaceCommands, EditorFontReachesBothEditsAndLeavesTheModifiedFlag)
{
    const LOGFONT start = View()->GetEditorFont().GetLogFont();
    LOGFONT large = WithFace(start, "DejaVu Sans Mono");
    large.lfHeight = -40;
    const struct
    {
        const char* name;
        std::optional<LOGFONT> answer;
        bool modified;
        int tab;
    } cases[] = {
        {"chosen, unmodified", large, false, CMyView::kSourceTab},
        {"cancelled", std::nullopt, true, CMyView::kEditTab},
        {"chosen, modified", start, true, CMyView::kPreviewTab},
    };
    // What an edit with the font and a tab stop of 16 units shows.
    auto expectedTabStop = [](const LOGFONT& lf) {
        // The distance is measured on a separate edit instead of repeating the formula. The page
        // is declared first so that it, and the widget it owns, outlive the CEdit attached to that
        // widget.
        QWidget page;
        auto* widget = new QPlainTextEdit(&page);
        SetControlId(widget, 1);
        CEdit edit;
        edit.SubclassDlgItem(1, &page);
        CFont font;
        font.CreateFontIndirect(lf);
        edit.SetFont(font);
        edit.SetTabStops(16);
        return widget->tabStopDistance();
    };

    LOGFONT current = start;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectTab(c.tab);
        Doc()->SetModifiedFlag(c.modified);
        m_prompts.ClearRecords();
        m_prompts.QueueFont(c.answer);
        Choose(ID_EDIT_FONT);
        ASSERT_EQ(m_prompts.RecordsOf(Kind::Font).size(), 1u);
        EXPECT_EQ(m_prompts.RecordsOf(Kind::Font)[0].initialFont, current);
        if (c.answer)
            current = *c.answer;
        EXPECT_EQ(Doc()->IsModified(), c.modified);
        EXPECT_EQ(View()->GetEditorFont().GetLogFont(), current);
        for (QPlainTextEdit* edit : {Edit(), Source()}) {
            EXPECT_EQ(edit->font(), QFontFromLogFont(current));
            EXPECT_DOUBLE_EQ(edit->tabStopDistance(), expectedTabStop(current));
        }
    }
}

TEST_F(WorkspaceCommands, ALargeSourceShownFromItsFileKeepsTheSourceCommands)
{
    std::string text;
    // Each pass adds ten bytes holding seven characters. With 29 bytes of tag around each
    // character a line grows to over 210 bytes, so a tenth of kEditBytes in text gives a page of
    // more than twice kEditBytes. The literal is split because a c right after \xa0 would be read
    // as part of the hex escape.
    while (text.size() < SourceEdit::kEditBytes / 10)
        text += "a<b>&\x82\xa0"
                "c\r\n";
    View()->GetTextEdit().SetWindowText(text);
    SelectTab(CMyView::kSourceTab);
    SourceEdit& source = View()->GetSourceEdit();
    ASSERT_TRUE(source.IsShowingFile());
    EXPECT_EQ(source.GetWindowText(), PreviewBytes());
    EXPECT_EQ(QApplication::focusWidget(), source.GetFileView());

    SetClipboard(QStringLiteral("x"));
    ExpectEnabling({{CMyView::kSourceTab, {ID_FILE_COPY_TAGS, ID_EDIT_SELECT_ALL, ID_EDIT_FONT}}});
    Choose(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(source.GetSel(), std::make_pair(0, source.GetWindowTextLength()));
    ASSERT_TRUE(IsEnabled(ID_EDIT_COPY));
    Key(Qt::Key_C, Qt::ControlModifier);
    // The page is CP932 with CR LF, the clipboard text Unicode with plain line feeds, so the page
    // is converted before the two are compared.
    QString page = QString::fromStdString(Utf8FromCp932(PreviewBytes()));
    EXPECT_EQ(ClipboardText(), page.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    LOGFONT font = WithFace(View()->GetEditorFont().GetLogFont(), "DejaVu Sans Mono");
    font.lfHeight = -30;
    m_prompts.QueueFont(font);
    Choose(ID_EDIT_FONT);
    EXPECT_EQ(source.GetFileView()->font(), QFontFromLogFont(font));
    EXPECT_DOUBLE_EQ(source.GetFileView()->TabStopDistance(), Source()->tabStopDistance());
}

// After a click on the source tab, small page or large, the keys go to the
// source text: the caret moves, Shift selects, Ctrl+C copies.
TEST_F(WorkspaceCommands, TheSourceTakesTheKeysAfterAClickOnItsTab)
{
    // Three letters of 30 bytes and a six-byte line end make 96 bytes of page from 5 bytes of
    // text, so this text gives nearly twice kEditBytes.
    std::string large;
    while (large.size() < SourceEdit::kEditBytes / 10)
        large += "abc\r\n";
    for (const std::string& text : {std::string("abc"), large}) {
        SCOPED_TRACE(text.size());
        SelectTab(CMyView::kEditTab);
        View()->GetTextEdit().SetWindowText(text);
        // The focus left on the tabs as the tab was last left.
        SelectTab(CMyView::kSourceTab);
        // Puts the focus away from the source text, so that on coming back the view has to move it
        // there itself.
        View()->GetTabCtrl()->setFocus();
        SelectTab(CMyView::kEditTab);
        SelectTab(CMyView::kSourceTab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !View()->IsWritingPreview(); }, kPageTimeoutMs));
        SourceEdit& source = View()->GetSourceEdit();
        QWidget* shown = source.IsShowingFile() ? static_cast<QWidget*>(source.GetFileView()) : Source();
        EXPECT_EQ(QApplication::focusWidget(), shown);

        Key(Qt::Key_Right, Qt::NoModifier);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        // One step right and two with Shift select positions 1 to 3, which are bytes 1 and 2 of
        // the page in the comparison below.
        EXPECT_EQ(source.GetSel(), std::make_pair(1, 3));
        ASSERT_TRUE(IsEnabled(ID_EDIT_COPY));
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(ClipboardText().toStdString(), PreviewBytes().substr(1, 2));
    }
}

TEST_F(WorkspaceCommands, CopyTagsBeyondTheClipboardLimitIsRefusedWithAMessage)
{
    View()->GetTextEdit().SetWindowText("abcd");
    CMyView::SizeLimits limits;
    // The tags of abcd take 126 bytes: four letters of 30 bytes and a six-byte line end. The limit
    // is inclusive, so one byte less refuses the copy, and the exact size, set further down, lets
    // it through.
    limits.clipboardTags = TagsTextSize({"abcd"}) - 1;
    View()->SetSizeLimits(limits);
    SetClipboard(QStringLiteral("before"));
    m_prompts.QueueMessageAnswer(MsgAnswer::Ok);
    Choose(ID_FILE_COPY_TAGS);
    ASSERT_EQ(m_prompts.RecordsOf(Kind::Message).size(), 1u);
    EXPECT_EQ(m_prompts.RecordsOf(Kind::Message)[0].text,
        QString::fromUtf8("生成タグが大きすぎるため、クリップボードへコピーできません。"));
    EXPECT_EQ(ClipboardText(), QStringLiteral("before"));

    limits.clipboardTags = TagsTextSize({"abcd"});
    View()->SetSizeLimits(limits);
    // No answer is queued for this second try, so a message appearing here would count as
    // unexpected in TearDown.
    Choose(ID_FILE_COPY_TAGS);
    EXPECT_TRUE(ClipboardText().startsWith(QStringLiteral("<font")));
}

} // namespace
