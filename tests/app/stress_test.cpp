#include "resources/command_ids.h"
#include "support/program_test.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Rounds of what a user does all day, on small and large texts, until
// something breaks; the count can be raised for a longer run.
int Rounds()
{
    // ok stays false when the variable is unset or no integer; that, zero and negative numbers all
    // give 24 rounds, which include three large texts (rounds 7, 15 and 23).
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TINTWR_STRESS_ROUNDS", &ok);
    return ok && n > 0 ? n : 24;
}

// A text of lines of ASCII and Japanese; every eighth round a large one.
QString TextForRound(int round)
{
    // Small rounds cycle through 1, 8, 15, 22 and 29 lines; round 7 is the first to get 3000.
    const int lines = round % 8 == 7 ? 3000 : 1 + round % 5 * 7;
    const QString pattern = QString::fromUtf8("Tint あいう漢字ｶﾅ 0123456789 ");
    QString text;
    for (int i = 0; i < lines; ++i) {
        text += pattern.left(1 + (i * 7 + round) % pattern.size()).repeated(1 + i % 3);
        text += QLatin1Char('\n');
    }
    return text;
}

class Stress : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Start();
        Frame()->resize(640, 480);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    }

    std::string Text() const { return View()->GetTextEdit().GetWindowText(); }

    std::string PreviewBytes() const
    {
        QFile f(QFile::decodeName(View()->GetPreviewPath().c_str()));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
};

TEST_F(Stress, PasteEditPreviewSourceCopyNewAndOpenForManyRounds)
{
    const QString project = Path(QStringLiteral("stress.twr"));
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
        ASSERT_TRUE(Doc()->IsModified());
        const std::string pasted = Text();
        ASSERT_FALSE(pasted.empty());
        TypeAscii(Edit(), "xyz");
        Key(Qt::Key_Z);

        // The preview, the source and the tags.
        SelectTab(CMyView::kPreviewTab);
        const std::string page = PreviewBytes();
        ASSERT_FALSE(page.empty());
        Choose(ID_HTML_REFRESH);
        SelectTab(CMyView::kSourceTab);
        // The file is read again here because the refresh came after the first reading.
        EXPECT_EQ(View()->GetSourceEdit().GetWindowText(), PreviewBytes());
        Choose(ID_EDIT_SELECT_ALL);
        Choose(ID_FILE_COPY_TAGS);
        ASSERT_FALSE(QApplication::clipboard()->text().isEmpty());

        // Every other round: save, start anew, open it again.
        if (round % 2 == 1) {
            const std::string text = Text();
            // The answer is queued before the command that asks for it, here and for opening
            // below.
            m_prompts.QueueSaveFile(project);
            Choose(ID_FILE_SAVE_AS);
            ASSERT_FALSE(Doc()->IsModified());
            SelectTab(CMyView::kEditTab);
            Key(Qt::Key_N);
            EXPECT_EQ(Text(), "");
            m_prompts.QueueOpenFile(project);
            Key(Qt::Key_O);
            // The editor was just seen empty, so this text can only have come from the saved file.
            EXPECT_EQ(Text(), text);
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

} // namespace
