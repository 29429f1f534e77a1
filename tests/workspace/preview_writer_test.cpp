#include "core_desktop/preview_file.h"
#include "core_gradient/page.h"
#include "core_gradient/tags_text.h"
#include "framework/qt_code_page.h"
#include "workspace/preview_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

void WriteTo(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of the page as the file shows them.
void ExpectLinesOfPage(const PreviewWriter::Outcome& outcome, const std::string& page)
{
    ASSERT_NE(outcome.lines, nullptr);
    TextLineIndex index;
    index.Write(page);
    EXPECT_EQ(outcome.lines->LineStarts(), index.LineStarts());
    EXPECT_EQ(outcome.lines->BytesFed(), page.size());
    EXPECT_EQ(outcome.lines->LongestLine(), index.LongestLine());
}

struct PreviewWriterTest : ::testing::Test
{
    QTemporaryDir dir;
    // The hold on the page's file of a program at dir/page; it outlives the writer.
    PreviewFileClaim claim{QFile::encodeName(dir.filePath("page")).toStdString()};
    PreviewWriter writer;
    std::string path = claim.Path();

    // An edit's raw text of ASCII lines whose tags take about tagsBytes.
    PreviewWriter::Job Job(std::size_t tagsBytes, char fill)
    {
        PreviewWriter::Job job;
        job.path = path;
        job.claim = &claim;
        job.background = RGB(1, 2, 3);
        job.font.setFaceName("Sans");
        job.corners = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9)};
        const QString line(100, QLatin1Char(fill));
        QStringList lines;
        for (std::size_t i = 0; i < tagsBytes / 30 / 100 + 1; ++i)
            lines.append(line);
        job.text = lines.join(QChar::ParagraphSeparator);
        return job;
    }
    std::string PageOf(const PreviewWriter::Job& job, const std::vector<std::string>& lines)
    {
        return BuildPreviewPage(job.background, job.font, BuildTagsText(lines, job.corners), job.logPixelsY);
    }
    // The page of a job made by Job(): its lines are its ASCII blocks.
    std::string PageOf(const PreviewWriter::Job& job)
    {
        std::vector<std::string> lines;
        for (const QString& block : job.text.split(QChar::ParagraphSeparator))
            lines.push_back(block.toStdString());
        return PageOf(job, lines);
    }
};

TEST_F(PreviewWriterTest, SmallPagesAreWrittenAtOnceAndLargeOnesBeforeAnyReaderRuns)
{
    const auto small = Job(1000, 's');
    const auto result = writer.Write(small);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->result.status, PreviewWriteResult::Status::Written);
    EXPECT_FALSE(result->tooLarge);
    EXPECT_EQ(ReadBytes(path), PageOf(small));
    ExpectLinesOfPage(*result, PageOf(small));
    bool ranAtOnce = false;
    writer.WhenWritten([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);

    // Three large pages asked for in a row: the first is written, the second
    // is dropped for the third, and readers see only the complete last one.
    QSignalSpy finished(&writer, &PreviewWriter::Finished);
    const auto first = Job(PreviewWriter::kInlineBytes + 1, 'a');
    const auto last = Job(PreviewWriter::kInlineBytes + 1, 'c');
    EXPECT_FALSE(writer.Write(first).has_value());
    EXPECT_TRUE(writer.IsWriting());
    std::vector<std::string> seen;
    writer.WhenWritten([&] { seen.push_back(ReadBytes(path)); });
    EXPECT_FALSE(writer.Write(Job(PreviewWriter::kInlineBytes + 1, 'b')).has_value());
    EXPECT_FALSE(writer.Write(Job(1000, 's')).has_value()); // waits too, however small
    EXPECT_FALSE(writer.Write(last).has_value());
    writer.WhenWritten([&] { seen.push_back(ReadBytes(path)); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !writer.IsWriting() && seen.size() == 2; }, 60000));
    EXPECT_EQ(seen[0], PageOf(last));
    EXPECT_EQ(seen[1], PageOf(last));
    ASSERT_EQ(finished.count(), 2);
    EXPECT_FALSE(finished[0][1].toBool());
    EXPECT_TRUE(finished[1][1].toBool());
    ExpectLinesOfPage(finished[1][0].value<PreviewWriter::Outcome>(), PageOf(last));
}

TEST_F(PreviewWriterTest, FinishWaitsForThePageBeingWrittenAndDropsTheRest)
{
    const auto first = Job(PreviewWriter::kInlineBytes + 1, 'a');
    writer.Write(first);
    writer.Write(Job(PreviewWriter::kInlineBytes + 1, 'b'));
    bool ran = false;
    writer.WhenWritten([&] { ran = true; });
    writer.Finish();
    EXPECT_FALSE(writer.IsWriting());
    EXPECT_EQ(ReadBytes(path), PageOf(first));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(writer.IsWriting());
}

TEST_F(PreviewWriterTest, AnEditsRawTextMakesTheLinesTheEditGivesAndTooManyTagsMakeNoPage)
{
    QPlainTextEdit edit;
    edit.setPlainText(QString::fromUtf8("a色\r\n\r\nｶﾅ\u00a0x\n"));
    std::vector<std::string> lines;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        lines.push_back(Cp932FromQString(b.text()));
    const std::string expected = PageOf(Job(0, 'x'), lines);

    // A text large enough to be converted in parts, on several threads.
    QString manyBlocks;
    while (manyBlocks.size() < (1 << 20))
        manyBlocks += edit.document()->toRawText();
    std::vector<std::string> blockLines;
    for (const QString& block : manyBlocks.split(QChar::ParagraphSeparator))
        blockLines.push_back(Cp932FromQString(block));

    const struct
    {
        const char* name;
        QString text;
        std::size_t maxTags;
        bool written;
        std::string page; // when checked
        bool othersFile = false; // the old page replaced by another program's file
    } cases[] = {
        {"small", edit.document()->toRawText(), SIZE_MAX, true, expected},
        {"in parts", manyBlocks, SIZE_MAX, true, PageOf(Job(0, 'x'), blockLines)},
        {"large", edit.document()->toRawText() + QString(PreviewWriter::kInlineUnits, u'z'), SIZE_MAX, true, {}},
        // No page, and the old one deleted: it was the writer's own...
        {"too many tags", edit.document()->toRawText(), TagsTextSize(lines) - 1, false, {}},
        {"again", edit.document()->toRawText(), SIZE_MAX, true, expected},
        // ...but not a file that another program put in its place.
        {"too many tags over another file", edit.document()->toRawText(), TagsTextSize(lines) - 1, false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old page, changed in place: still the writer's own file.
        WriteTo(path, "old");
        if (c.othersFile) {
            WriteTo(path + ".other", "other");
            ASSERT_EQ(std::rename((path + ".other").c_str(), path.c_str()), 0);
        }
        auto job = Job(0, 'x');
        job.text = c.text;
        job.maxTagsBytes = c.maxTags;
        QSignalSpy finished(&writer, &PreviewWriter::Finished);
        const auto outcome = writer.Write(job);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !writer.IsWriting(); }, 60000));
        const bool tooLarge
            = outcome ? outcome->tooLarge : finished.at(0).at(0).value<PreviewWriter::Outcome>().tooLarge;
        EXPECT_EQ(tooLarge, !c.written);
        EXPECT_EQ(QFile::exists(QFile::decodeName(path.c_str())), c.written || c.othersFile);
        if (!c.written) {
            EXPECT_EQ(outcome ? outcome->lines : finished.at(0).at(0).value<PreviewWriter::Outcome>().lines, nullptr);
        }
        if (!c.page.empty()) {
            EXPECT_EQ(ReadBytes(path), c.page);
        }
    }
    // The other program's file is the test's to remove.
    std::remove(path.c_str());
}

} // namespace
