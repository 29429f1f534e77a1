/*
 * Drives a CEdit attached to the multi-line edit of a dialog and compares its answers, given in
 * CP932 bytes, with the Unicode text of the Qt widget beneath it. EditTest builds and shows the
 * dialog, gives the edit the focus and records the notices that the dialog hands on. The
 * parameterized suites derive from it and pass the fixture to the action of each case. Such a test
 * first sets text and selection, then clears the notices, so that only what the action causes is
 * judged.
 */
#include "core_text/code_page.h"
#include "framework/dialog.h"
#include "framework/dialog_template.h"
#include "framework/edit.h"
#include "framework/font.h"
#include "framework/progress.h"
#include "framework/window_styles.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

std::string Cp932(const char* utf8) { return Cp932FromUtf8(utf8); }

// A dialog with a multi-line edit that keeps Enter and a static, as the
// program's pages have them.
constexpr int kEditId = 1004;
// A control that is no edit, for the attachment that must be refused.
constexpr int kStaticId = 1000;
const DlgTemplate kDialog{1, 122, 84, WS_CHILD | DS_SETFONT, "FixedSys", 14,
    {
        {kEditId, DlgControlKind::Edit, 7, 29, 108, 25,
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL
                | ES_WANTRETURN},
        {kStaticId, DlgControlKind::Static, 7, 7, 20, 20, WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_BLACKRECT},
    }};

// The parent owns the dialog and deletes it with itself, unless a test deletes the dialog first.
CDialog* NewDialog(QWidget* parent)
{
    auto* dialog = new CDialog(parent);
    BuildDialogControls(kDialog, dialog);
    return dialog;
}

// Equality covers the control's id as well as the code, so a notice from another control does not
// pass for one of the edit's.
struct Notice
{
    int id;
    ControlNotify code;
    bool operator==(const Notice&) const = default;
};

// Members are destroyed in reverse order: the notices and the edit go before the parent and its
// dialog. TearDown detaches the edit earlier still, while all of them exist.
struct EditTest : ::testing::Test
{
    QWidget parent;
    CDialog* page = NewDialog(&parent);
    CEdit edit;
    // The change notices the dialog hands on.
    std::vector<Notice> notices;

    void SetUp() override
    {
        // Connected without a context object, so the connection lasts as long as the page. The
        // lambda writes into this fixture from the start, which is why tests clear the notices
        // before the step they judge.
        QObject::connect(page, &CDialog::controlNotified, [this](int id, ControlNotify code) {
            notices.push_back({id, code});
        });
        ASSERT_TRUE(edit.SubclassDlgItem(kEditId, page));
        page->show();
        parent.resize(300, 200);
        parent.show();
        QApplication::setActiveWindow(&parent);
        // A widget gets the keyboard focus only in an active window, so the wait comes before
        // setFocus, and a window that never becomes active ends the test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
        edit.GetWidget()->setFocus();
    }
    void TearDown() override { edit.UnsubclassWindow(); }
    // Delivers text as an input method does when a composition is accepted: no key events, only
    // the commit string.
    void Commit(const QString& text)
    {
        QInputMethodEvent ev;
        ev.setCommitString(text);
        QApplication::sendEvent(edit.GetWidget(), &ev);
    }
};

// "漢字abc" / "" / two half-width katakana and a Hangul syllable CP932 lacks / "x"
const char* const kJapanese = "漢字abc\r\n\r\nｱｲ한\r\nx";

TEST_F(EditTest, AnswersInCp932Bytes)
{
    edit.SetWindowText(Cp932(kJapanese));
    EXPECT_EQ(edit.GetWindowText(),
        std::string("\x8a\xbf\x8e\x9a"
                    "abc\r\n\r\n\xb1\xb2?\r\nx"));
    // The lines take 7, 0, 3 and 1 bytes: two double-byte characters and "abc"; nothing; two
    // single-byte katakana and the "?" for the syllable; "x". With three CR LF pairs that makes 11
    // + 6 = 17.
    EXPECT_EQ(edit.GetWindowTextLength(), 17);
    EXPECT_EQ(edit.GetLineCount(), 4);

    const struct
    {
        int line;
        int index;
        std::string text;
    } lines[] = {{0, 0,
                     "\x8a\xbf\x8e\x9a"
                     "abc"},
        {1, 9, ""}, {2, 11, "\xb1\xb2?"}, {3, 16, "x"}, {4, -1, ""}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        EXPECT_EQ(edit.LineIndex(l.line), l.index);
        EXPECT_EQ(edit.GetLine(l.line), l.text);
    }

    // Any byte of a line, its trail bytes and its CR LF included, names that line.
    const struct
    {
        int index;
        // The end of the text, 17, still names the last line; 18 is past it and gives 0.
        int length;
    } lengths[]
        = {{0, 7}, {1, 7}, {3, 7}, {7, 7}, {8, 7}, {9, 0}, {10, 0}, {11, 3}, {13, 3}, {16, 1}, {17, 1}, {18, 0}};
    for (const auto& l : lengths) {
        SCOPED_TRACE(l.index);
        EXPECT_EQ(edit.LineLength(l.index), l.length);
    }
}

TEST_F(EditTest, SelectionInBytes)
{
    edit.SetWindowText(Cp932(kJapanese));
    const struct
    {
        int start, end;
        // What GetSel answers: the offsets in ascending order and within the text. As an end, -1
        // stands for the end of the text; 12 and 2 change places; 99 is cut down to 17.
        std::pair<int, int> sel;
    } cases[] = {
        {2, 5, {2, 5}},
        {1, 3, {0, 2}}, // inside a two-byte character: its start
        {8, 12, {7, 12}}, // inside a line break: the end of the line
        {0, -1, {0, 17}},
        {12, 2, {2, 12}},
        {5, 99, {5, 17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        edit.SetSel(c.start, c.end);
        EXPECT_EQ(edit.GetSel(), c.sel);
    }
    edit.SetSel(2, 5);
    // With -1 the answer is the number of unselected bytes in the selected line: 7 less the 3 from
    // 2 to 5.
    EXPECT_EQ(edit.LineLength(-1), 4);
    // A start of -1 removes the selection. Where the caret then stands is left open; only that
    // both ends are equal counts.
    edit.SetSel(-1, 0);
    const auto [s, e] = edit.GetSel();
    EXPECT_EQ(s, e);
}

TEST_F(EditTest, TextEndsAtItsFirstZeroByte)
{
    // The length is given because a view made from the literal alone would itself stop at the zero
    // byte, and the edit would never see it.
    edit.SetWindowText(std::string_view("ab\0cd", 5));
    EXPECT_EQ(edit.GetWindowText(), "ab");
    edit.SetWindowText("");
    // An empty text is one empty line, not none; zero lines is the answer of a detached edit.
    EXPECT_EQ(edit.GetLineCount(), 1);
    EXPECT_EQ(edit.GetWindowTextLength(), 0);
    EXPECT_EQ(edit.LineLength(0), 0);
}

struct ChangeCase
{
    // Becomes the last part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    std::function<void(EditTest&)> action;
    // False also for SetWindowText, which does change the text: a text set by the program is
    // silent, while an edit command called by the program notifies as a key does.
    bool sendsChange;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes
    // of the struct.
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class EditChangeTest : public EditTest, public ::testing::WithParamInterface<ChangeCase>
{ };

TEST_P(EditChangeTest, OnlyEditsNotifyAChange)
{
    edit.SetWindowText("abc");
    QTest::keyClick(edit.GetWidget(), Qt::Key_X); // something to undo
    // The selection gives Cut, Clear and Copy something to work on, and the clipboard text below
    // does so for Paste. Both are set for every case, so an action needs no preparation of its
    // own.
    edit.SetSel(0, 2);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    // The key typed above has notified a change itself, so this must come after it and directly
    // before the action.
    notices.clear();

    GetParam().action(*this);
    if (GetParam().sendsChange) {
        // One action may notify more than once, so the number is left open; each notice must be a
        // Change from this edit.
        ASSERT_FALSE(notices.empty());
        for (const Notice& n : notices)
            EXPECT_EQ(n, (Notice{kEditId, ControlNotify::Change}));
    } else {
        EXPECT_TRUE(notices.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, EditChangeTest,
    ::testing::Values(ChangeCase{"Typing", [](EditTest& t) { QTest::keyClick(t.edit.GetWidget(), Qt::Key_Q); }, true},
        ChangeCase{"JapaneseInput", [](EditTest& t) { t.Commit(QStringLiteral("漢")); }, true},
        ChangeCase{"Paste", [](EditTest& t) { t.edit.Paste(); }, true},
        ChangeCase{"Cut", [](EditTest& t) { t.edit.Cut(); }, true},
        ChangeCase{"Clear", [](EditTest& t) { t.edit.Clear(); }, true},
        ChangeCase{"Undo", [](EditTest& t) { EXPECT_TRUE(t.edit.Undo()); }, true},
        ChangeCase{"SetWindowText", [](EditTest& t) { t.edit.SetWindowText("new"); }, false},
        ChangeCase{"Copy", [](EditTest& t) { t.edit.Copy(); }, false},
        ChangeCase{"SetSel", [](EditTest& t) { t.edit.SetSel(0, -1); }, false},
        ChangeCase{"SetFontAndTabs",
            [](EditTest& t) {
                CFont f;
                ASSERT_TRUE(f.CreatePointFont(200, QStringLiteral("FixedSys"), 96));
                t.edit.SetFont(f);
                t.edit.SetTabStops(8);
            },
            false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, EditCommandsActOnTheText)
{
    edit.SetWindowText("abcd");
    // Setting the text leaves nothing to undo, so the CanUndo below can only come from the Cut.
    EXPECT_FALSE(edit.CanUndo());
    edit.SetSel(1, 3);
    edit.Cut();
    EXPECT_EQ(edit.GetWindowText(), "ad");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bc"));
    EXPECT_TRUE(edit.CanUndo());
    edit.SetSel(1, 1);
    edit.Paste();
    EXPECT_EQ(edit.GetWindowText(), "abcd");
    edit.SetSel(0, 1);
    edit.Clear();
    EXPECT_EQ(edit.GetWindowText(), "bcd");
    // Takes back the Clear alone: the text returns to "abcd", the state after the Paste, and not
    // to "ad" before it.
    EXPECT_TRUE(edit.Undo());
    EXPECT_EQ(edit.GetWindowText(), "abcd");
}

TEST_F(EditTest, ReadOnlyEditRefusesChanges)
{
    // Set before the text, which shows that read-only bars Cut, Clear and Paste but not
    // SetWindowText.
    edit.GetWidget()->setReadOnly(true);
    edit.SetWindowText("abcd");
    edit.SetSel(0, 2);
    edit.Cut();
    edit.Clear();
    edit.Paste();
    EXPECT_EQ(edit.GetWindowText(), "abcd");
}

TEST_F(EditTest, TabStopsFollowTheFont)
{
    CFont f;
    ASSERT_TRUE(f.CreatePointFont(140, QStringLiteral("FixedSys"), 96));
    edit.SetFont(f);
    EXPECT_TRUE(edit.SetTabStops(16));
    // A tab stop is given in quarters of the font's horizontal base unit, so 16 are four base
    // units wide.
    EXPECT_DOUBLE_EQ(edit.GetWidget()->tabStopDistance(), 16 * BaseUnitsOf(f.GetQFont()).cx / 4.0);
    CFont big;
    ASSERT_TRUE(big.CreatePointFont(280, QStringLiteral("FixedSys"), 96));
    // SetTabStops is not called again: the edit must remember the 16 and work out the distance
    // anew for the larger font.
    edit.SetFont(big);
    EXPECT_DOUBLE_EQ(edit.GetWidget()->tabStopDistance(), 16 * BaseUnitsOf(big.GetQFont()).cx / 4.0);
}

TEST(EditDetached, DoesNothingAndAnswersZero)
{
    CEdit edit;
    // Without a dialog there is nothing to attach to; the object stays detached, and the calls
    // below must do without a widget.
    EXPECT_FALSE(edit.SubclassDlgItem(kEditId, nullptr));
    edit.SetWindowText("abc");
    EXPECT_EQ(edit.GetLineCount(), 0);
    EXPECT_EQ(edit.LineIndex(0), 0);
    EXPECT_EQ(edit.LineLength(0), 0);
    EXPECT_EQ(edit.GetWindowTextLength(), 0);
    EXPECT_EQ(edit.GetWindowText(), "");
    EXPECT_EQ(edit.GetSel(), std::make_pair(0, 0));
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_FALSE(edit.Undo());
    EXPECT_FALSE(edit.SetTabStops(16));
}

// A refused attachment leaves the object free, so the edit can still be attached after the static
// was turned down. Once attached, it refuses even the same control.
TEST(EditAttach, OnlyToAnEditAndOnlyOnce)
{
    QWidget parent;
    CDialog* page = NewDialog(&parent);
    CEdit edit;
    EXPECT_FALSE(edit.SubclassDlgItem(kStaticId, page)); // a static
    EXPECT_TRUE(edit.SubclassDlgItem(kEditId, page));
    EXPECT_FALSE(edit.SubclassDlgItem(kEditId, page));
    // Deleting a child takes it out of its parent, so the parent does not delete the page a second
    // time.
    delete page; // the control goes first: the object is left detached
    EXPECT_EQ(edit.GetWidget(), nullptr);
    EXPECT_EQ(edit.GetLineCount(), 0);
}

// Text entering the edit holds only what the code page can hold.
struct EntryCase
{
    const char* name;
    std::function<void(EditTest&)> action;
    std::string cp932; // the text afterwards
    friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }
};

class EditEntryTest : public EditTest, public ::testing::WithParamInterface<EntryCase>
{ };

// Sends the text in a single press, with Key_unknown as the key, so that only the text counts. A
// character that needs two UTF-16 units thus arrives whole.
void Type(EditTest& t, const QString& text)
{
    QTest::sendKeyEvent(QTest::Press, t.edit.GetWidget(), Qt::Key_unknown, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, t.edit.GetWidget(), Qt::Key_unknown, text, Qt::NoModifier);
}

// The HTML beside the plain text differs from it, so a paste that took the rich form would show in
// the result. The clipboard takes ownership of the data.
void PutOnClipboard(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(QStringLiteral("<b>html</b>"));
    QApplication::clipboard()->setMimeData(data);
}

// Plays a whole drag, enter and move before the drop, on the viewport, which is where a scroll
// area receives such events. sendEvent returns only after delivery, so the data may live on the
// stack.
void Drop(EditTest& t, const QString& text)
{
    QMimeData data;
    data.setText(text);
    QWidget* target = t.edit.GetWidget()->viewport();
    const QPointF at(2, 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// "é😀♥": é has a best fit, the other two become "?"; ア and ｱ are the
// code page's own.
const QString kForeign = QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80\xE2\x99\xA5");

TEST_P(EditEntryTest, EnteringTextPassesThroughTheCodePage)
{
    edit.SetWindowText("");
    GetParam().action(*this);
    EXPECT_EQ(edit.GetWindowText(), GetParam().cp932);
    // The widget must show the converted text too, not the original with a conversion on reading:
    // after é is typed it shows "e". The document breaks lines with LF where the bytes have CR LF.
    EXPECT_EQ(edit.GetWidget()->toPlainText(),
        QString::fromUtf8(Utf8FromCp932(GetParam().cp932)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

INSTANTIATE_TEST_SUITE_P(Ways, EditEntryTest,
    ::testing::Values(EntryCase{"TypedCharacters",
                          [](EditTest& t) {
                              Type(t, QString::fromUtf8("\xC3\xA9"));
                              // Two UTF-16 units but one character, so it must give one "?" and
                              // not two.
                              Type(t, QString::fromUtf8("\xF0\x9F\x98\x80"));
                              Type(t, QString::fromUtf8("\xE3\x82\xA2"));
                          },
                          "e?\x83\x41"},
        EntryCase{
            "CommittedInput", [](EditTest& t) { t.Commit(kForeign + QString::fromUtf8("\xEF\xBD\xB1")); }, "e??\xB1"},
        EntryCase{"CompositionThenCommit",
            [](EditTest& t) {
                QInputMethodEvent compose(QString::fromUtf8("\xC2\xAB\xC3\xA9"), {});
                QApplication::sendEvent(t.edit.GetWidget(), &compose);
                // Still composing: shown as it is, not yet in the text.
                const QTextBlock block = t.edit.GetWidget()->document()->begin();
                // Text being composed does not pass through the code page. Only the commit below
                // converts it, « to the two bytes 81 E1 and é to "e".
                EXPECT_EQ(block.layout()->preeditAreaText(), QString::fromUtf8("\xC2\xAB\xC3\xA9"));
                EXPECT_EQ(t.edit.GetWindowText(), "");
                QInputMethodEvent commit;
                commit.setCommitString(QString::fromUtf8("\xC2\xAB\xC3\xA9"));
                QApplication::sendEvent(t.edit.GetWidget(), &commit);
            },
            "\x81\xE1"
            "e"},
        EntryCase{"PasteKey",
            [](EditTest& t) {
                // The LF from the clipboard breaks the line and comes back as CR LF.
                PutOnClipboard(QStringLiteral("a") + kForeign + QStringLiteral("\nb"));
                QTest::keyClick(t.edit.GetWidget(), Qt::Key_V, Qt::ControlModifier);
            },
            "ae??\r\nb"},
        EntryCase{"PasteCommand",
            [](EditTest& t) {
                PutOnClipboard(kForeign);
                t.edit.Paste();
            },
            "e??"},
        EntryCase{"Drop", [](EditTest& t) { Drop(t, kForeign); }, "e??"}),
    [](const auto& info) { return std::string(info.param.name); });

// No edit of the user's makes a line longer than the limit (8 bytes here);
// a refused edit leaves the text as it was and tells the dialog so.
struct LineLimitCase
{
    const char* name;
    std::string text; // CP932, before
    // Byte offsets, with CR LF counting as two: in "1234\r\n56789", 4 to 6 selects the break
    // alone.
    int selStart, selEnd;
    std::function<void(EditTest&)> action;
    const char* after; // the text afterwards; null: refused, unchanged
    friend void PrintTo(const LineLimitCase& c, std::ostream* os) { *os << c.name; }
};

class EditLineLimitTest : public EditTest, public ::testing::WithParamInterface<LineLimitCase>
{ };

void Key(EditTest& t, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(t.edit.GetWidget(), key, modifiers);
}

// Pastes by key, through the widget's own handling; the case PasteCommand goes through
// CEdit::Paste instead.
void Paste(EditTest& t, const char* text)
{
    QApplication::clipboard()->setText(QString::fromUtf8(text));
    Key(t, Qt::Key_V, Qt::ControlModifier);
}

TEST_P(EditLineLimitTest, EditsThatMakeALineTooLongAreRefused)
{
    const LineLimitCase& c = GetParam();
    edit.SetLineLimit(8);
    edit.SetWindowText(c.text);
    edit.SetSel(c.selStart, c.selEnd);
    notices.clear();

    c.action(*this);
    // Runs what the action may have posted, so that a refusal which comes through the event loop
    // is counted too.
    QCoreApplication::processEvents();

    // Counts only the refusals, since an edit that succeeds may leave Change notices in the list.
    const auto maxText = std::count(notices.begin(), notices.end(), Notice{kEditId, ControlNotify::LineTooLong});
    if (c.after) {
        EXPECT_EQ(edit.GetWindowText(), Cp932(c.after));
        EXPECT_EQ(maxText, 0);
    } else {
        EXPECT_EQ(edit.GetWindowText(), c.text);
        EXPECT_EQ(maxText, 1);
        // An edit that was made and then undone must not stay behind as a redo step, which would
        // bring the long line back.
        EXPECT_FALSE(edit.GetWidget()->document()->isRedoAvailable());
    }
}

// The limit holds for each resulting line, in bytes, and exactly 8 is allowed. Joining "1234" and
// "56789" gives 9 and is refused, but a cut from 3 also takes the "4" and leaves 8. Typing over
// two selected bytes gives 8 - 2 + 1 = 7. A paste is judged with what it joins: "x\r1234567" put
// into the middle of "abcdef" makes "abcx" and "1234567def", and the second has 10.
INSTANTIATE_TEST_SUITE_P(Edits, EditLineLimitTest,
    ::testing::Values(LineLimitCase{"TypingUpToTheLimit", "1234567", 7, 7, [](EditTest& t) { Type(t, "x"); },
                          "1234567x"},
        LineLimitCase{"TypingIntoAFullLine", "12345678", 8, 8, [](EditTest& t) { Type(t, "x"); }, nullptr},
        LineLimitCase{"TypingOverASelection", "12345678", 2, 4, [](EditTest& t) { Type(t, "x"); }, "12x5678"},
        LineLimitCase{"TypingCountsBytes", Cp932("漢字漢a"), 7, 7, [](EditTest& t) { Type(t, "b"); }, "漢字漢ab"},
        LineLimitCase{"TypingIntoAFullLineOfDoubleBytes", Cp932("漢字漢ab"), 8, 8, [](EditTest& t) { Type(t, "c"); },
            nullptr},
        LineLimitCase{"DoubleByteCharacterPastTheLimit", "1234567", 7, 7, [](EditTest& t) { t.Commit("漢"); },
            nullptr},
        LineLimitCase{"EnterSplitsAFullLine", "12345678", 4, 4, [](EditTest& t) { Key(t, Qt::Key_Return); },
            "1234\r\n5678"},
        LineLimitCase{"DeleteJoiningLines", "1234\r\n56789", 4, 4, [](EditTest& t) { Key(t, Qt::Key_Delete); },
            nullptr},
        LineLimitCase{"BackspaceJoiningLines", "1234\r\n56789", 6, 6,
            [](EditTest& t) { Key(t, Qt::Key_Backspace); }, nullptr},
        LineLimitCase{"BackspaceJoiningShortLines", "1234\r\n5678", 6, 6,
            [](EditTest& t) { Key(t, Qt::Key_Backspace); }, "12345678"},
        LineLimitCase{"CutKeyJoiningLines", "1234\r\n56789", 4, 6,
            [](EditTest& t) { Key(t, Qt::Key_X, Qt::ControlModifier); }, nullptr},
        LineLimitCase{"CutCommandJoiningLines", "1234\r\n56789", 3, 6, [](EditTest& t) { t.edit.Cut(); },
            "12356789"},
        LineLimitCase{"ClearCommandJoiningLines", "1234\r\n56789", 4, 6, [](EditTest& t) { t.edit.Clear(); },
            nullptr},
        LineLimitCase{"PasteLinesThatFit", "abc", 3, 3, [](EditTest& t) { Paste(t, "de\n12345678\r\nxy"); },
            "abcde\r\n12345678\r\nxy"},
        LineLimitCase{"PasteJoiningTheLineBefore", "abc", 3, 3, [](EditTest& t) { Paste(t, "defghi"); }, nullptr},
        LineLimitCase{"PasteWithAMiddleLineTooLong", "abc", 3, 3, [](EditTest& t) { Paste(t, "d\n123456789\nx"); },
            nullptr},
        LineLimitCase{"PasteJoiningTheLineAfter", "abcdef", 3, 3, [](EditTest& t) { Paste(t, "x\r1234567"); },
            nullptr},
        LineLimitCase{"PasteCommand", "abc", 3, 3,
            [](EditTest& t) {
                // Six more bytes after "abc" make 9, so the command is refused as the key is.
                QApplication::clipboard()->setText(QStringLiteral("123456"));
                t.edit.Paste();
            },
            nullptr},
        LineLimitCase{"Drop", "", 0, 0, [](EditTest& t) { Drop(t, QStringLiteral("123456789")); }, nullptr},
        // What goes around the checks of keys and pastes, as the context
        // menu's Delete and a drag moved inside the edit do, is taken back.
        LineLimitCase{"RemovalByTheWidgetsOwnCursor", "1234\r\n56789", 0, 0,
            [](EditTest& t) {
                QTextCursor c = t.edit.GetWidget()->textCursor();
                // Position 4 is the end of the first line. The character deleted there is the
                // break, which joins the lines to 9 bytes.
                c.setPosition(4);
                c.deleteChar();
            },
            nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditLongestLine, CountsBytesBetweenCrLfUpToTheFirstZero)
{
    // overThree: the number and length of the first line over 3 bytes, 0 for none.
    const struct
    {
        std::string text;
        std::size_t longest;
        std::pair<std::size_t, std::size_t> overThree;
    } cases[] = {
        {"", 0, {0, 0}},
        {"abc", 3, {0, 0}},
        {"ab\r\nabcd\r\nc", 4, {2, 4}},
        {"abcd\r\n", 4, {1, 4}},
        {"a\r\nb\r\nabcde", 5, {3, 5}},
        {"abcd\r\nabcdef", 6, {1, 4}},
        // A lone CR or LF belongs to its line.
        {"ab\ncd\r\ne", 5, {1, 5}},
        {"a\rbc\r\n", 4, {1, 4}},
        {std::string("abcdef\0ghijklmnop", 17), 6, {1, 6}},
        {std::string("ab\0ghijklmnop", 14), 2, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CEdit::LongestLine(c.text), c.longest) << c.text;
        const auto over = CEdit::FirstLineLongerThan(c.text, 3);
        const std::pair<std::size_t, std::size_t> found
            = over ? std::pair(over->number, over->bytes) : std::pair(0UL, 0UL);
        EXPECT_EQ(found, c.overThree) << c.text;
    }
}

TEST_F(EditTest, CopyPutsNoRichText)
{
    edit.SetWindowText(Cp932("a\xE6\xBC\xA2"
                             "b\r\nc"));
    // The unary plus turns both lambdas into plain function pointers; without it they have
    // different types and cannot share a list.
    for (auto copy : {+[](CEdit& e) { e.Copy(); }, +[](CEdit& e) { e.Cut(); }}) {
        edit.SetSel(0, -1);
        copy(edit);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_TRUE(data);
        // The whole list is compared, so any further format, HTML for one, fails the test.
        EXPECT_EQ(data->formats(),
            (QStringList{QStringLiteral("text/plain"), QStringLiteral("application/x-code-page-edit-text")}));
        EXPECT_EQ(data->text(),
            QString::fromUtf8("a\xE6\xBC\xA2"
                              "b\nc"));
        edit.SetWindowText(Cp932("a\xE6\xBC\xA2"
                                 "b\r\nc"));
    }
}

// A lone CR or LF stays a character of its line: one byte, shown as its
// mark, never a line break.
TEST_F(EditTest, LoneCrAndLfAreOneByteCharactersShownAsMarks)
{
    const std::string text = Cp932("a\nb\rc\r\n\t漢\r");
    edit.SetWindowText(text);
    EXPECT_EQ(edit.GetLineCount(), 2);
    EXPECT_EQ(edit.GetWidget()->toPlainText(), QString::fromUtf8("a\u240Ab\u240Dc\n\t漢\u240D"));
    EXPECT_EQ(edit.GetWindowText(), text);
    EXPECT_EQ(edit.GetWindowTextLength(), 11);
    EXPECT_EQ(edit.LineIndex(1), 7);
    EXPECT_EQ(edit.LineLength(0), 5);
    EXPECT_EQ(edit.LineLength(7), 4);
    EXPECT_EQ(edit.GetLine(0), "a\nb\rc");
    EXPECT_EQ(edit.GetLine(1), Cp932("\t漢\r"));
    edit.SetSel(1, 4);
    EXPECT_EQ(edit.GetSel(), std::make_pair(1, 4));
    // In the document the marks are ordinary characters, one for one byte, so bytes 1 to 4 select
    // exactly three of them.
    EXPECT_EQ(edit.GetWidget()->textCursor().selectedText(), QString::fromUtf8("\u240Ab\u240D"));
}

// Text pasted from elsewhere goes through the code page: its CR LF, CR and LF
// break lines, and a mark in it is a character that CP932 lacks, so "?".
// What this kind of edit copied itself comes back with its marks.
TEST_F(EditTest, PasteKeepsMarksOnlyFromAnEditOfItsOwnKind)
{
    QApplication::clipboard()->setText(QString::fromUtf8("x\u240Dy\rz\u240A\n"));
    edit.Paste();
    EXPECT_EQ(edit.GetWindowText(), "x?y\r\nz?\r\n");

    edit.SetWindowText("a\rb\nc");
    edit.SetSel(0, -1);
    edit.Copy();
    // Puts the caret behind the 5 bytes of the text. The selection made for the copy would
    // otherwise be replaced, and the result would look the same as before.
    edit.SetSel(5, 5);
    edit.Paste();
    EXPECT_EQ(edit.GetWindowText(), "a\rb\nca\rb\nc");
    EXPECT_FALSE(notices.empty());
}

// Records each step; cancels at the step given (0: never).
class CStepLog : public CProgress
{
public:
    using CProgress::CProgress;
    std::vector<qint64> steps;
    std::size_t cancelAt = 0;

protected:
    void OnStep(qint64 done, qint64 total) override
    {
        EXPECT_EQ(total, Total());
        steps.push_back(done);
        // Compared after the step is added, when the size is at least 1, so a cancelAt of 0 never
        // matches.
        if (steps.size() == cancelAt)
            Cancel();
    }
};

// Small pieces keep the texts small.
constexpr std::size_t kPiece = 4096;

// Adds whole units only, so the result may run past the size asked for but never ends inside a
// double-byte character or a CR LF. The unit must not be empty, or the loop would not end.
std::string Repeated(const std::string& unit, std::size_t bytes)
{
    std::string out;
    while (out.size() < bytes)
        out += unit;
    return out;
}

struct PiecesCase
{
    const char* name;
    std::string text;
};

class PiecewiseTextTest : public EditTest, public ::testing::WithParamInterface<PiecesCase>
{ };

TEST_P(PiecewiseTextTest, SetsTheTextAsOneCallDoesWithProgressBetweenPieces)
{
    const PiecesCase& c = GetParam();
    // Without a zero byte find gives npos, the largest value, and the minimum is then the size of
    // the text.
    const std::size_t shownBytes = std::min(c.text.find('\0'), c.text.size());
    edit.SetWindowText(c.text);
    // The raw text keeps the characters that toPlainText would replace, such as no-break spaces
    // and block separators, so the comparison misses no difference.
    const QString once = edit.GetWidget()->document()->toRawText();
    const std::string onceBytes = edit.GetWindowText();
    // Every byte comes back, lone CR and LF included.
    EXPECT_TRUE(onceBytes == c.text.substr(0, shownBytes));
    const int blocksOnce = edit.GetLineCount();
    // History and changes to be replaced.
    QTest::keyClicks(edit.GetWidget(), QStringLiteral("x"));
    ASSERT_TRUE(edit.CanUndo());
    notices.clear();

    std::vector<qint64> steps;
    qint64 total = 0;
    {
        // Input to the window is held while the progress lives.
        CStepLog progress(&parent);
        ASSERT_TRUE(edit.SetWindowText(c.text, progress, kPiece));
        // Copied out because the log ends with this block, and it must end before the key typed
        // further down, as it holds back the window's input.
        steps = progress.steps;
        total = progress.Total();
    }

    // Compared inside EXPECT_TRUE so that a failure does not print texts of many thousand bytes.
    EXPECT_TRUE(edit.GetWidget()->document()->toRawText() == once);
    EXPECT_EQ(edit.GetLineCount(), blocksOnce);
    EXPECT_TRUE(edit.GetWindowText() == onceBytes);
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_FALSE(edit.GetWidget()->document()->isModified());
    EXPECT_EQ(edit.GetSel(), std::make_pair(0, 0));
    EXPECT_TRUE(notices.empty());
    // The total leaves out what follows a zero byte, since that part is never shown.
    EXPECT_EQ(total, qint64(shownBytes));
    ASSERT_FALSE(steps.empty());
    // Each step tells the bytes done so far. The first comes after at least one full piece, they
    // rise strictly, and none reports the whole text.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_GE(steps[i], qint64(kPiece)) << i;
        EXPECT_LT(steps[i], total) << i;
        if (i > 0) {
            EXPECT_GT(steps[i], steps[i - 1]) << i;
        }
    }
    // Editing goes on as after any text set.
    QTest::keyClicks(edit.GetWidget(), QStringLiteral("x"));
    EXPECT_TRUE(edit.CanUndo());
    EXPECT_FALSE(notices.empty());
}

// One case opens with a line of at least 3 * 4096 = 12288 bytes, so whole pieces pass without a
// break to end at. In the last, the explicit length 5 keeps the zero byte in the string, and the
// "tail" after it must not appear.
INSTANTIATE_TEST_SUITE_P(Texts, PiecewiseTextTest,
    ::testing::Values(PiecesCase{"JapaneseLines", Repeated(Cp932("漢字abc ｱｲ\r\n"), 20 * kPiece)},
        // Breaks of every kind, a CR LF among them on each side of each piece's end.
        PiecesCase{"MixedBreaks", Repeated(Cp932("一\r二\n三\r\n\r\n"), 20 * kPiece)},
        PiecesCase{"LineLongerThanAPiece", Repeated(Cp932("長い"), 3 * kPiece) + Repeated("\r\nend", 5 * kPiece)},
        PiecesCase{"ZeroByteAfterThePieces", Repeated("abc\r\n", 5 * kPiece) + std::string("\0tail", 5)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, CancelledPiecewiseTextLeavesTheEditEmpty)
{
    CStepLog progress(&parent);
    // Cancels at the first step, when one piece has been dealt with: the edit must end up empty
    // and not hold that piece, and no second step may follow.
    progress.cancelAt = 1;
    EXPECT_FALSE(edit.SetWindowText(Repeated("abc\r\n", 5 * kPiece), progress, kPiece));
    EXPECT_EQ(progress.steps.size(), 1u);
    EXPECT_EQ(edit.GetWindowTextLength(), 0);
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_TRUE(notices.empty());
}

// All lines at once are the lines one by one, whether the text is converted
// in one pass or, large, in parts on several threads.
TEST_F(EditTest, AllLinesAreTheLinesOneByOne)
{
    const std::string small = Cp932("a色\r\n\r\nｶﾅ\u00a0x\r\n");
    const struct
    {
        // Names the case in the trace, since the largest text has at least 1 << 20 bytes and is
        // not fit for printing.
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"one line", "abc"},
        {"lone CR and LF", "a\rb\nc\r\n\r"},
        {"Japanese, an empty line, a no-break space, a last empty line", small},
        {"in parts", Repeated(small, 1u << 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetWindowText(c.text);
        // Built from GetLine, which other tests check against literal bytes, and so the measure
        // for GetLines.
        std::vector<std::string> oneByOne;
        for (int i = 0; i < edit.GetLineCount(); ++i)
            oneByOne.push_back(edit.GetLine(i));
        EXPECT_TRUE(edit.GetLines() == oneByOne);
    }
}

} // namespace
