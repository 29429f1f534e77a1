#include "core_os/ini_file.h"
#include "core_os/interprocess_lock.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

TEST(InterprocessLock, IsExclusiveAndItsWaitIsBounded)
{
    TempFolder dir;
    const std::string lockPath = dir.File("t.ini.lock");
    {
        InterprocessLock first(lockPath, milliseconds(0));
        ASSERT_TRUE(first.Held());
        // A second open of the file is what another process would have.
        InterprocessLock second(lockPath, milliseconds(30));
        EXPECT_FALSE(second.Held());
    }
    InterprocessLock again(lockPath, milliseconds(0));
    EXPECT_TRUE(again.Held());
    EXPECT_FALSE(InterprocessLock(dir.File("missing/t.ini.lock"), milliseconds(0)).Held());
}

// Whoever can open the lock file can hold it and stall every write: it is
// made for its user alone, and one at a link or of another user is not used.
TEST(InterprocessLock, TheLockFileIsTheUsersAlone)
{
    TempFolder dir;
    const std::string made = dir.File("made.lock");
    EXPECT_TRUE(InterprocessLock(made, milliseconds(0)).Held());
    struct stat st;
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string open = dir.File("open.lock");
    WriteAll(open, "");
    ::chmod(open.c_str(), 0666);
    EXPECT_TRUE(InterprocessLock(open, milliseconds(0)).Held());
    ASSERT_EQ(::stat(open.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string link = dir.File("link.lock");
    std::filesystem::create_symlink(dir.File("elsewhere"), link);
    EXPECT_FALSE(InterprocessLock(link, milliseconds(0)).Held());
    EXPECT_FALSE(std::filesystem::exists(dir.File("elsewhere")));

    if (::geteuid() == 0) {
        const std::string theirs = dir.File("theirs.lock");
        WriteAll(theirs, "");
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(InterprocessLock(theirs, milliseconds(0)).Held());
    }
}

// Two processes each writing their own keys into one file, interleaved as
// closely as they can: every key of both must be there at the end.
TEST(IniFile, TwoProcessesWritingAtOnceLoseNoKey)
{
    TempFolder dir;
    const std::string path = dir.File("shared.ini");
    constexpr int kRounds = 150;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        if (children[c] == 0) {
            ::close(go[1]);
            char start;
            if (::read(go[0], &start, 1) != 0)
                _exit(2);
            bool ok = true;
            for (int i = 0; i < kRounds; ++i) {
                const std::string key = std::string(1, char('A' + c)) + std::to_string(i);
                // Both sections are shared, so each write changes lines the
                // other process changes too.
                ok &= IniWriteString(i % 2 ? "Settings" : "Html", key, std::to_string(i * 7), path);
            }
            _exit(ok ? 0 : 1);
        }
    }
    ::close(go[0]);
    ::close(go[1]); // end of file: both start at once
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int lost = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kRounds; ++i) {
            const std::string key = std::string(1, char('A' + c)) + std::to_string(i);
            lost += IniGetString(i % 2 ? "Settings" : "Html", key, "lost", path) != std::to_string(i * 7);
        }
    EXPECT_EQ(lost, 0);
}

} // namespace
