/*
 * Tests the file view and its line index, mostly on one short CP932 text whose byte offsets recur
 * in the tables: its lines start at 0, 4, 9 and 11 and it ends at 15. The fixture writes files
 * into a temporary folder, opens the page and waits until the window is exposed before a test
 * sends keys or clicks. Positions are byte offsets, not character counts. The index is also fed on
 * its own in pieces, and handed to the view ready-made.
 */
#include "core_text/code_page.h"
#include "core_text/text_line_index.h"
#include "framework/text_file_view.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// "あ" is 82 A0 in CP932.
const std::string kText = "ab\r\n\x82\xa0x\r\n\r\nlast";

struct TextFileViewTest : ::testing::Test
{
    // Declared before the view, so it is destroyed after it and the folder outlasts the view.
    QTemporaryDir dir;
    TextFileView view;

    // The temporary stream closes at the end of its statement, so the bytes are in the file on
    // return. A file that cannot be created still yields its path, which the missing-folder case
    // relies on.
    std::string Write(const char* name, const std::string& bytes)
    {
        const std::string path = QFile::encodeName(dir.filePath(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void SetUp() override
    {
        ASSERT_TRUE(view.Open(Write("page", kText)));
        view.resize(300, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
    }
};

TEST_F(TextFileViewTest, OpensRegularFilesUpToTheirFirstZeroByteAndKeepsTheOldTextOtherwise)
{
    EXPECT_EQ(view.Text(), kText);
    EXPECT_EQ(view.LineCount(), 4u);

    // Opening a FIFO for reading normally blocks until a writer comes, so the view must refuse it
    // without waiting.
    const std::string fifo = QFile::encodeName(dir.filePath("fifo")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {Write("dir-missing/x", ""), fifo, QFile::encodeName(dir.path()).toStdString()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(view.Open(path));
        EXPECT_EQ(view.Text(), kText);
    }

    // The explicit length 9 keeps the bytes after the zero byte in the string. The break after c
    // lies beyond that zero byte and is not counted, hence 2 lines. A final break opens one more,
    // empty line, and an empty file still has one line.
    const struct
    {
        const char* name;
        std::string bytes;
        std::string text;
        std::size_t lines;
    } cases[] = {
        {"zero byte", std::string("a\r\nb\0c\r\nd", 9), "a\r\nb", 2},
        {"empty", "", "", 1},
        {"ends with a break", "a\r\n", "a\r\n", 2},
        {"bare LF", "a\nb", "a\nb", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(view.Open(Write(c.name, c.bytes)));
        EXPECT_EQ(view.Text(), c.text);
        EXPECT_EQ(view.LineCount(), c.lines);
        EXPECT_EQ(view.Selection(), std::make_pair(std::size_t(0), std::size_t(0)));
    }
}

// A writer feeds the index piece by piece, a CR LF or a zero byte falling
// anywhere; the index is always the one of the whole text.
TEST(TextLineIndex, PiecesOfAnySizeGiveTheIndexOfTheWhole)
{
    // The longest line is measured in bytes without its break. A lone CR does not end a line:
    // "a\rb" is one line of 3 bytes, and the next starts at 4.
    const struct
    {
        const char* name;
        std::string bytes;
        std::vector<std::size_t> starts;
        std::size_t length, longest;
    } cases[] = {
        {"lines", kText, {0, 4, 9, 11}, kText.size(), 4},
        {"zero byte", std::string("a\r\nb\0c\r\nd", 9), {0, 3}, 4, 1},
        {"bare LF and lone CR", "a\rb\ncc\r\n\n", {0, 4, 8, 9}, 9, 3},
        {"a break alone", "\r\n", {0, 2}, 2, 0},
        {"empty", "", {0}, 0, 0},
    };
    for (const auto& c : cases) {
        // Size 1 splits each CR LF between two writes; the last size exceeds the text and feeds it
        // at once. The empty text is never written at all, yet its index must hold the one start
        // 0.
        for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(3), c.bytes.size() + 1}) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
            TextLineIndex index;
            for (std::size_t at = 0; at < c.bytes.size(); at += piece)
                index.Write(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
            EXPECT_EQ(index.LineStarts(), c.starts);
            EXPECT_EQ(index.Length(), c.length);
            EXPECT_EQ(index.LongestLine(), c.longest);
            // Bytes behind a zero byte still count as fed: 9 in that case, against a length of 4.
            EXPECT_EQ(index.BytesFed(), c.bytes.size());
        }
    }
}

TEST_F(TextFileViewTest, TakesTheLinesItIsGivenOnlyWhenTheyCoverTheFile)
{
    const std::string path = Write("given", kText);
    // Made elsewhere and taken as it is: here an index that knows no break.
    auto sameSize = std::make_shared<TextLineIndex>();
    sameSize->Write(std::string(kText.size(), 'x'));
    ASSERT_TRUE(view.Open(path, sameSize));
    // The text has three breaks, so a single line shows that the given index was used and not
    // rebuilt.
    EXPECT_EQ(view.LineCount(), 1u);
    EXPECT_EQ(view.Text(), kText);

    auto shorter = std::make_shared<TextLineIndex>();
    shorter->Write(kText.data(), kText.size() - 1);
    ASSERT_TRUE(view.Open(path, shorter));
    EXPECT_EQ(view.LineCount(), 4u);
    EXPECT_EQ(view.Text(), kText);
}

TEST_F(TextFileViewTest, SelectionMovesToCharacterStartsAndCopiesAsUnicodeWithLineFeeds)
{
    // Offset 5 is the trail byte of あ and goes back to 4; offset 3 is the LF of the first break
    // and goes back to 2; 999 is cut to 15. The result is in ascending order even when the caret
    // lies before the anchor. A null copiedUtf8 marks an empty selection.
    const struct
    {
        std::size_t anchor, caret;
        std::size_t start, end;
        const char* copiedUtf8;
    } cases[] = {
        {0, 2, 0, 2, "ab"},
        {5, 1, 1, 4, "b\n"}, // inside あ: its start
        {3, 7, 2, 7, "\nあx"}, // inside a line break: its start
        {0, 999, 0, kText.size(), "ab\nあx\n\nlast"},
        {7, 7, 7, 7, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        // A known text goes in first, so that a Copy that leaves the clipboard alone can be told
        // from one that clears it.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        view.SetSelection(c.anchor, c.caret);
        EXPECT_EQ(view.Selection(), std::make_pair(c.start, c.end));
        view.Copy();
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(c.copiedUtf8 ? c.copiedUtf8 : "before"));
    }
}

TEST_F(TextFileViewTest, KeysMoveByCharacterAndLineAndExtendWithShift)
{
    // Without Shift the anchor follows the caret, so both columns are equal; with it the anchor
    // stays at the starting offset.
    const struct
    {
        std::size_t from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::size_t anchor, caret;
    } cases[] = {
        {4, Qt::Key_Right, {}, 6, 6}, // over あ
        {6, Qt::Key_Left, {}, 4, 4},
        {2, Qt::Key_Right, {}, 4, 4}, // over CR LF
        {4, Qt::Key_Left, {}, 2, 2},
        {1, Qt::Key_Down, {}, 4, 4}, // column 1 is inside あ: its start
        {7, Qt::Key_Up, {}, 2, 2}, // past the end of "ab"
        {4, Qt::Key_End, Qt::ShiftModifier, 4, 7},
        {5 + 4, Qt::Key_Home, {}, 9, 9},
        {0, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 0, kText.size()},
        {13, Qt::Key_Home, Qt::ControlModifier, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        view.SetSelection(c.from, c.from);
        QTest::keyClick(&view, c.key, c.mods);
        const auto sel = view.Selection();
        // Selection() gives its offsets in ascending order, so the expected pair is sorted to
        // match.
        EXPECT_EQ(sel, std::make_pair(std::min(c.anchor, c.caret), std::max(c.anchor, c.caret)));
    }
}

TEST_F(TextFileViewTest, AClickPutsTheCaretAndAShiftClickSelects)
{
    // One line spacing plus 2 pixels falls in the second line, whose first byte is 4.
    const QPoint lineTwo(2, view.fontMetrics().lineSpacing() + 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, lineTwo);
    EXPECT_EQ(view.Selection(), std::make_pair(std::size_t(4), std::size_t(4)));
    // The anchor stays at 4 from the first click. The point lies right of "ab" on the first line,
    // so the caret goes to that line's end, 2.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 2));
    EXPECT_EQ(view.Selection(), std::make_pair(std::size_t(2), std::size_t(4)));
}

} // namespace
