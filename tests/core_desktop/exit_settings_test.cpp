// The settings that a run writes at its end, written by a real process that
// the test kills or races against other copies: the file holds one run's
// values whole, never a mix, and a lock that another process holds delays
// the end by one bounded wait at most.

#include "core_os/interprocess_lock.h"
#include "exit_settings_set.h"
#include "support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using exit_settings::Values;

// One run of the helper: its end of settings, set n, to path.
struct Copy
{
    pid_t pid = -1;
    int out = -1;

    Copy(const std::string& path, int n, int waitFd = -1)
    {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            const std::string number = std::to_string(n);
            const std::string wait = std::to_string(waitFd);
            if (waitFd >= 0)
                ::execl(TINTWR_EXIT_SETTINGS_WRITER, "writer", path.c_str(), number.c_str(), wait.c_str(), nullptr);
            else
                ::execl(TINTWR_EXIT_SETTINGS_WRITER, "writer", path.c_str(), number.c_str(), nullptr);
            _exit(127);
        }
        ::close(pipeFds[1]);
        out = pipeFds[0];
    }
    ~Copy()
    {
        if (out >= 0)
            ::close(out);
        if (pid > 0)
            Finish();
    }

    // Whether it got as far as the write, all its values held.
    bool WaitReady()
    {
        char c;
        return ::read(out, &c, 1) == 1;
    }
    // Its exit status, or -1 when it was killed.
    int Finish()
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// The values of set n, without writing them anywhere.
const Values& SetValues(int n)
{
    static std::map<int, Values> sets;
    auto it = sets.find(n);
    if (it == sets.end()) {
        CSettingsStore scratch("/nonexistent/tintwr.ini");
        scratch.HoldWrites();
        exit_settings::WriteSet(scratch, n);
        it = sets.emplace(n, exit_settings::ReadValues(scratch)).first;
    }
    return it->second;
}

// Which of the sets the file holds whole, if any.
std::optional<int> WholeSet(const std::string& path, const std::vector<int>& candidates)
{
    const Values actual = exit_settings::ReadValues(CSettingsStore(path));
    for (int n : candidates)
        if (actual == SetValues(n))
            return n;
    return std::nullopt;
}

std::set<std::string> Entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

TEST(ExitSettings, AKillDuringTheWriteLeavesTheOldSetOrTheNewOneWhole)
{
    TempFolder dir;
    const std::string path = dir.File("tintwr.ini");
    WriteAll(path, "[Other]\r\nKey=kept\r\n");
    {
        Copy first(path, 0);
        ASSERT_EQ(first.Finish(), 0);
    }
    ASSERT_EQ(WholeSet(path, {0}), 0);

    constexpr int kRounds = 50;
    std::mt19937 rng(20261219);
    int current = 0;
    int kept = 0;
    int replaced = 0;
    for (int round = 1; round <= kRounds; ++round) {
        {
            Copy copy(path, round);
            ASSERT_TRUE(copy.WaitReady());
            // Anywhere from before the file is read to after it is replaced.
            ::usleep(useconds_t(rng() % 4000));
            ::kill(copy.pid, SIGKILL);
            copy.Finish();
        }
        const std::optional<int> now = WholeSet(path, {current, round});
        ASSERT_TRUE(now) << "round " << round << ": neither the old set nor the new one";
        (*now == round ? replaced : kept) += 1;
        current = *now;
        EXPECT_EQ(CSettingsStore(path).GetProfileString("Other", "Key"), "kept");
    }
    // A kill between naming the new file and putting it in place leaves it;
    // the next write of the settings removes it.
    {
        Copy next(path, kRounds + 1);
        ASSERT_EQ(next.Finish(), 0);
    }
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"tintwr.ini", "tintwr.ini.lock"}));
    std::cout << kRounds << " kills: " << kept << " old set, " << replaced << " new set, 0 torn\n";
}

class ConcurrentExits : public ::testing::TestWithParam<int>
{ };

// Copies that end together: the file holds the set of the one that wrote
// last, every key of it, and no copy's write is refused.
TEST_P(ConcurrentExits, TheLastCopyDecidesEveryKey)
{
    const int copies = GetParam();
    TempFolder dir;
    const std::string path = dir.File("tintwr.ini");
    constexpr int kRounds = 40;
    std::map<int, int> winners;
    for (int round = 0; round < kRounds; ++round) {
        // Only the read end goes to the copies: each must see its end of
        // file when the test closes the write end.
        int go[2];
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        ASSERT_EQ(::fcntl(go[0], F_SETFD, 0), 0);
        std::vector<int> sets;
        std::vector<std::unique_ptr<Copy>> running;
        for (int c = 0; c < copies; ++c) {
            sets.push_back(round * 10 + c);
            running.push_back(std::make_unique<Copy>(path, sets.back(), go[0]));
        }
        for (auto& copy : running)
            ASSERT_TRUE(copy->WaitReady());
        ::close(go[0]);
        ::close(go[1]); // end of file: all write at once
        for (auto& copy : running)
            EXPECT_EQ(copy->Finish(), 0);
        const std::optional<int> now = WholeSet(path, sets);
        ASSERT_TRUE(now) << "round " << round << ": the copies' values are mixed";
        ++winners[*now % 10];
    }
    std::cout << copies << " copies, " << kRounds << " rounds, 0 mixed; last to write:";
    for (const auto& [copy, count] : winners)
        std::cout << " copy " << copy << " " << count << "x";
    std::cout << "\n";
}

INSTANTIATE_TEST_SUITE_P(Copies, ConcurrentExits, ::testing::Values(2, 3), ::testing::PrintToStringParamName());

// A lock that another process holds and never lets go costs one bounded
// wait, then the settings are written all the same. The time is measured
// against a copy that finds the lock free, so that a slow start of the
// process on a busy machine does not count as a second wait.
TEST(ExitSettings, AHeldLockDelaysTheEndByOneBoundedWait)
{
    constexpr auto kOneWait = std::chrono::seconds(2); // the settings file's lock wait
    TempFolder dir;
    const std::string path = dir.File("tintwr.ini");
    const auto run = [&](int n) {
        const auto start = std::chrono::steady_clock::now();
        Copy copy(path, n);
        EXPECT_EQ(copy.Finish(), 0);
        return std::chrono::steady_clock::now() - start;
    };
    const auto free = run(6);
    InterprocessLock held(path + ".lock", std::chrono::milliseconds(0));
    ASSERT_TRUE(held.Held());
    const auto waited = run(7);
    EXPECT_GE(waited, kOneWait);
    EXPECT_LT(waited - free, 2 * kOneWait);
    EXPECT_EQ(WholeSet(path, {7}), 7);
}

} // namespace
