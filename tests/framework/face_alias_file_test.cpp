#include "framework/face_aliases.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList FontFiles(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).entryList({QStringLiteral("tintwr-fonts-*")}, QDir::Files);
}

// Where the font alias file goes: one file per user and configuration that
// every copy rewrites, so a killed copy leaves nothing behind that the next
// one does not reuse; in a folder that someone else made, a file of its own.
TEST(FaceAliasFile, OneSharedFilePerUserRewrittenByEveryCopy)
{
    TempFolder dir;
    const std::string run = dir.File("run");
    const std::string tmp = dir.File("tmp");
    ASSERT_EQ(::mkdir(run.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
    ScopedEnv tmpEnv("TMPDIR", tmp);
    // One that a killed copy of the temporary form left.
    WriteAll(tmp + "/tintwr-fonts-a1b2c3.conf", "<fontconfig/>");

    struct Case
    {
        const char* name;
        std::optional<std::string> runtime;
        std::string folder; // where the shared file goes
    };
    const std::string own = tmp + "/tintwr-fonts-" + std::to_string(::geteuid());
    const Case cases[] = {
        {"XDG_RUNTIME_DIR", run, run},
        {"no XDG_RUNTIME_DIR", std::nullopt, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        QString first;
        {
            FaceAliasEnvironment config;
            ASSERT_TRUE(config.IsActive());
            first = config.FileName();
            EXPECT_EQ(QFileInfo(first).absolutePath().toStdString(), c.folder);
            EXPECT_EQ(qgetenv("FONTCONFIG_FILE"), QFile::encodeName(first));
        }
        {
            FaceAliasEnvironment next;
            EXPECT_EQ(next.FileName(), first);
        }
        // Kept for the next copy, as a killed copy would leave it.
        EXPECT_TRUE(QFile::exists(first));
        EXPECT_EQ(FontFiles(c.folder).size(), 1);
        EXPECT_EQ(FontFiles(tmp), QStringList());
        struct stat st;
        ASSERT_EQ(::stat(c.folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u);
    }

    // A folder of that name that others may write is not used.
    ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    FaceAliasEnvironment config;
    ASSERT_TRUE(config.IsActive());
    EXPECT_EQ(QFileInfo(config.FileName()).absolutePath().toStdString(), tmp);
}

} // namespace
