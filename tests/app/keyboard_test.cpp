#include "resources/command_ids.h"
#include "support/program_test.h"
#include "support/scripted_prompts.h"
#include "workspace/color_box.h"
#include "workspace/my_view.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

// The program by keyboard alone, keys sent as a user presses them: to the
// widget that has the focus.
class Keyboard : public ProgramTest
{
protected:
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { Key(key, mods); }
    QWidget* Box(int corner) { return View()->GetColorBox(corner).GetWidget(); }
};

// Ctrl+Tab and Ctrl+PageDown go to the next tab, round, and their reverses
// back, from whichever page has the focus; none of them types into the text.
TEST_F(Keyboard, CtrlTabAndCtrlPageDownMoveBetweenTheTabs)
{
    Start();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int tab;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, CMyView::kPreviewTab},
        {Qt::Key_PageDown, Qt::ControlModifier, CMyView::kSourceTab},
        {Qt::Key_Tab, Qt::ControlModifier, CMyView::kEditTab},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, CMyView::kSourceTab},
        {Qt::Key_PageUp, Qt::ControlModifier, CMyView::kPreviewTab},
        {Qt::Key_PageUp, Qt::ControlModifier, CMyView::kEditTab},
    };
    for (const auto& s : steps) {
        Press(s.key, s.mods);
        EXPECT_EQ(View()->GetActiveIndex(), s.tab) << "key " << s.key << " to tab " << s.tab;
    }
    EXPECT_EQ(View()->GetTextEdit().GetWindowTextLength(), 0);
    EXPECT_TRUE(Edit()->hasFocus());
}

// Tab is a character of the text; Shift+Tab leaves the text for the tabs
// and the corner boxes, in the order tabs, text, boxes in reading order. Enter or
// Space on a box opens its colour chooser, as a double-click does.
TEST_F(Keyboard, TheCornerBoxesAreReachedByTabAndChooseTheirColourByEnterOrSpace)
{
    Start();
    Press(Qt::Key_Tab);
    EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "\t");
    Doc()->SetModifiedFlag(false);

    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), View()->GetTabCtrl());
    for (int corner : {3, 2, 1, 0}) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), Box(corner)) << corner;
    }
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box(1));

    m_prompts.QueueColor(std::nullopt);
    Press(Qt::Key_Space);
    EXPECT_EQ(m_prompts.RecordsOf(CScriptedPrompts::Kind::Color).size(), 1u);
    EXPECT_FALSE(Doc()->IsModified());
    m_prompts.QueueColor(RGB(1, 2, 3));
    Press(Qt::Key_Return);
    EXPECT_EQ(View()->GetColorBox(1).GetColor(), RGB(1, 2, 3));
    EXPECT_TRUE(Doc()->IsModified());
    m_prompts.QueueColor(RGB(4, 5, 6));
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(View()->GetColorBox(1).GetColor(), RGB(4, 5, 6));
    EXPECT_TRUE(m_prompts.AllAnswersUsed());

    // The text is as it was, and Tab from the last box goes round to it.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box(3));
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Edit());
    EXPECT_EQ(View()->GetTextEdit().GetWindowText(), "\t");
}
