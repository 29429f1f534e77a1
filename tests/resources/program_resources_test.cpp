#include "resources/program_resources.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// What the browser is given is the script file itself, whole.
TEST(ProgramResources, PageLayoutScriptIsTheScriptFile)
{
    QFile source(QStringLiteral(TINTWR_RESOURCES_DIR "/page_layout.js"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(source.readAll());
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(PageLayoutScript(), expected);
}

} // namespace
