// The copy-tags command on the X11 clipboard, read back by another program
// (xclip) as a paste into another application reads it. Runs under Xvfb; it
// is skipped where there is no X display or no xclip.

#include "core_text/code_page.h"
#include "resources/command_ids.h"
#include "support/program_test.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

class X11Clipboard : public ProgramTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "not on an X display";
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            GTEST_SKIP() << "no xclip";
        ProgramTest::SetUp();
        Start();
    }

    // What xclip reads from the clipboard in that target, the program's
    // event loop serving it meanwhile.
    static QByteArray Paste(const char* target)
    {
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"),
            {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                QString::fromLatin1(target)});
        EXPECT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 30000)) << target;
        EXPECT_EQ(xclip.exitCode(), 0) << target << xclip.readAllStandardError().toStdString();
        return xclip.readAllStandardOutput();
    }
};

TEST_F(X11Clipboard, AnotherProgramReadsTheTagsAsTextAndAsHtml)
{
    View()->GetTextEdit().SetWindowText(Cp932FromUtf8("a<\r\nあ"));
    for (int i = 0; i < 4; ++i)
        View()->GetColorBox(i).SetColor(i == 1 ? RGB(255, 0, 0) : RGB(0, 0, 0));
    Choose(ID_FILE_COPY_TAGS);

    const QByteArray tags = "<font color=\"#000000\">a</font><font color=\"#ff0000\">&lt;</font><br>\r\n"
                            "<font color=\"#000000\">\xE3\x81\x82</font><br>\r\n";
    const QList<QByteArray> targets = Paste("TARGETS").split('\n');
    EXPECT_TRUE(targets.contains("text/html"));
    EXPECT_TRUE(targets.contains("UTF8_STRING"));
    EXPECT_EQ(Paste("text/html"), tags);
    EXPECT_EQ(Paste("UTF8_STRING"), tags);
    EXPECT_EQ(Paste("text/plain"), tags) << targets.join(" ").toStdString();
}

} // namespace
