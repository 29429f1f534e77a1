#include "core_desktop/preview_location.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

unsigned ModeOf(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

// The holder of the file beside the executable is marked by a lock on its
// folder; a copy that cannot have that file gets one of its own. A folder that does not exist stands for one that
// cannot be written.
TEST(PreviewFileClaim, BesideTheExecutableOnceElseAFileOfItsOwn)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root never keeps its preview beside the executable (RootAlwaysGetsAFileOfItsOwn); "
                        "the shared-folder and install tests run this case as another user";
    TempFolder dir;
    fs::create_directories(dir.Path() / "run");
    fs::create_directories(dir.Path() / "tmp");
    const std::string exe = dir.File("tintwr");
    ScopedEnv tmp("TMPDIR", dir.File("tmp"));
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.File("run"));

    auto first = std::make_unique<PreviewFileClaim>(exe);
    EXPECT_EQ(first->Path(), dir.File("tintwr.tmp"));
    EXPECT_FALSE(first->IsPrivate());

    struct Case
    {
        const char* name;
        std::string exe;
        std::optional<std::string> runtimeDir;
        std::string folder; // where the file of its own goes
    };
    const Case cases[] = {
        {"a second copy", exe, dir.File("run"), dir.File("run")},
        {"a folder that cannot be written", dir.File("missing/tintwr"), dir.File("run"), dir.File("run")},
        {"no XDG_RUNTIME_DIR", dir.File("missing/tintwr"), std::nullopt, ""},
        {"a relative XDG_RUNTIME_DIR", dir.File("missing/tintwr"), std::string("run"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv runtimeCase("XDG_RUNTIME_DIR", c.runtimeDir);
        std::string path;
        std::string folder;
        {
            PreviewFileClaim own(c.exe);
            path = own.Path();
            EXPECT_TRUE(own.IsPrivate());
            folder = fs::path(path).parent_path().string();
            if (!c.folder.empty()) {
                EXPECT_EQ(folder, c.folder);
            } else {
                // A private folder of its own under the temporary folder.
                EXPECT_EQ(fs::path(folder).parent_path(), dir.Path() / "tmp");
                EXPECT_EQ(ModeOf(folder), 0700u);
            }
            EXPECT_EQ(fs::path(path).extension(), ".tmp");
            EXPECT_EQ(ModeOf(path), 0600u);
        }
        EXPECT_FALSE(fs::exists(path));
        if (c.folder.empty()) {
            EXPECT_FALSE(fs::exists(folder));
        }
    }

    // Another process holds it just as well, and nothing of it stays behind
    // when it is killed: the next copy takes the file beside the executable.
    first.reset();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreviewFileClaim held(exe);
        char answer = held.IsPrivate() ? 'p' : 'b';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'b');
    {
        PreviewFileClaim while_held(exe);
        EXPECT_TRUE(while_held.IsPrivate());
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    PreviewFileClaim after(exe);
    EXPECT_FALSE(after.IsPrivate());
    EXPECT_EQ(after.Path(), dir.File("tintwr.tmp"));
}

// Root owns every system folder, so its own folder says nothing of whose
// copy it is: its page is always a file of its own.
TEST(PreviewFileClaim, RootAlwaysGetsAFileOfItsOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    TempFolder dir;
    fs::create_directories(dir.Path() / "run");
    ::chmod(dir.File("run").c_str(), 0700);
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.File("run"));
    std::string path;
    {
        PreviewFileClaim claim(dir.File("tintwr"));
        path = claim.Path();
        EXPECT_TRUE(claim.IsPrivate());
        EXPECT_EQ(fs::path(path).parent_path(), dir.Path() / "run");
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(dir.File("tintwr.tmp")));
}

} // namespace
