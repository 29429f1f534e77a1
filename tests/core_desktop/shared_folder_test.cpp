// A copy of the program started from a folder that others may write, or that
// holds links or files planted at the names of the program's own files: the
// preview page, the settings and their lock go beside the program only in a
// folder of the user's alone, and nothing is ever written through a planted
// link or into a file of another user. Each case runs in a child process
// that takes the user of the case, as a second user on the machine would.

#include "core_desktop/preview_file.h"
#include "core_desktop/preview_location.h"
#include "core_os/install_dirs.h"
#include "core_os/settings_store.h"
#include "core_os/user_folders.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr char kVictimBytes[] = "someone else's file";

enum class Who { Root, Other };
enum class Planted { Nothing, Links, OthersFiles };

struct FolderCase
{
    const char* name;
    Who runs;
    Who owns; // the folder beside the program
    unsigned mode;
    Planted planted;
    bool beside; // whether the program's files go beside it
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

// The names the program uses beside itself.
const char* const kNames[] = {"tintwr.tmp", "tintwr.ini", "tintwr.ini.lock"};

uid_t Uid(Who who) { return who == Who::Root ? 0 : kNobody; }

struct Stat
{
    bool exists = false;
    struct stat st
    { };
};

Stat LStat(const std::string& path)
{
    Stat s;
    s.exists = ::lstat(path.c_str(), &s.st) == 0;
    return s;
}

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

class SharedFolder : public ::testing::TestWithParam<FolderCase>
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to act as root and as another user";
        const FolderCase& c = GetParam();
        m_app = m_dir.File("app");
        m_victims = m_dir.File("victims");
        m_home = m_dir.File("home");
        fs::create_directories(m_app);
        fs::create_directories(m_victims);
        for (const char* sub : {"", "/run", "/tmp"})
            fs::create_directories(m_home + sub);
        ::chmod(m_dir.Path().c_str(), 0755);
        // The victims: a file only root may read, and two names nobody uses.
        WriteAll(m_victims + "/secret", kVictimBytes);
        ::chmod((m_victims + "/secret").c_str(), 0600);
        WriteAll(m_app + "/tintwr", "#!/bin/true\n");
        ::chmod((m_app + "/tintwr").c_str(), 0755);
        const uid_t planter = c.owns == Who::Root && c.mode & S_IWOTH ? kNobody : Uid(c.owns);
        for (const char* name : kNames) {
            const std::string at = m_app + "/" + name;
            if (c.planted == Planted::Links) {
                const std::string target
                    = name == std::string("tintwr.tmp") ? m_victims + "/secret" : m_victims + "/made-" + name;
                fs::create_symlink(target, at);
                ASSERT_EQ(::lchown(at.c_str(), planter, planter), 0);
            } else if (c.planted == Planted::OthersFiles) {
                WriteAll(at, kVictimBytes);
                ::chmod(at.c_str(), 0666);
                const uid_t other = Uid(c.runs) == 0 ? kNobody : 0;
                ASSERT_EQ(::chown(at.c_str(), other, other), 0);
            }
        }
        ASSERT_EQ(::chown(m_app.c_str(), Uid(c.owns), Uid(c.owns)), 0);
        ASSERT_EQ(::chmod(m_app.c_str(), c.mode), 0);
        for (const char* sub : {"", "/run", "/tmp"}) {
            ASSERT_EQ(::chown((m_home + sub).c_str(), Uid(c.runs), Uid(c.runs)), 0);
            ::chmod((m_home + sub).c_str(), 0700);
        }
        for (const char* name : kNames)
            m_before[name] = LStat(m_app + "/" + name);
        m_entries = Entries(m_app);
    }

    // What one copy of the program does with its files: claim the preview
    // file and write a page to it, then write its settings at the end.
    // Reports where each went, one path a line.
    std::string RunCopy()
    {
        const FolderCase& c = GetParam();
        int out[2];
        if (::pipe(out) != 0)
            return {};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(out[0]);
            const uid_t uid = Uid(c.runs);
            if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0))
                _exit(100);
            ::setenv("HOME", m_home.c_str(), 1);
            ::unsetenv("XDG_CONFIG_HOME");
            ::setenv("XDG_RUNTIME_DIR", (m_home + "/run").c_str(), 1);
            ::setenv("TMPDIR", (m_home + "/tmp").c_str(), 1);
            std::string report;
            {
                const std::string exe = m_app + "/tintwr";
                PreviewFileClaim claim(exe);
                const PreviewWriteResult page
                    = WritePreviewFile(claim.Path(), 0xFFFFFF, LOGFONT{}, {"a"}, {0, 0, 0, 0}, 96);
                if (page.identity)
                    claim.NoteWritten(*page.identity);
                const SettingsLocation where = ChooseSettingsFilePath(exe, "tintwr", "tintwr.ini").value();
                CSettingsStore store(where.path, where.access);
                store.HoldWrites();
                store.WriteProfileInt("Html", "BgColor", 255);
                const bool written = store.CommitHeldWrites();
                report = claim.Path() + "\n" + where.path + "\n" + (written ? "written" : "refused") + "\n";
                // The page as it was before the copy removed it at its end.
                struct stat st;
                report += ::lstat(claim.Path().c_str(), &st) == 0 ? std::to_string(st.st_mode & 0777) : "-";
            }
            (void)!::write(out[1], report.data(), report.size());
            _exit(0);
        }
        ::close(out[1]);
        std::string report;
        char buf[4096];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
            report.append(buf, std::size_t(n));
        ::close(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return report;
    }

    TempFolder m_dir;
    std::string m_app, m_victims, m_home;
    std::map<std::string, Stat> m_before;
    std::set<std::string> m_entries;
};

TEST_P(SharedFolder, FilesGoBesideOnlyInAFolderOfTheUsersAloneAndNeverThroughAPlantedLink)
{
    const FolderCase& c = GetParam();
    std::istringstream report(RunCopy());
    std::string preview, settings, written, pageMode;
    std::getline(report, preview);
    std::getline(report, settings);
    std::getline(report, written);
    std::getline(report, pageMode);

    // Whatever was planted is as it was, and so is what the links point at.
    EXPECT_EQ(ReadAll(m_victims + "/secret"), kVictimBytes);
    EXPECT_EQ(Entries(m_victims), std::set<std::string>{"secret"});
    for (const char* name : kNames) {
        const Stat& was = m_before[name];
        if (!was.exists)
            continue;
        const Stat now = LStat(m_app + "/" + name);
        ASSERT_TRUE(now.exists) << name;
        EXPECT_EQ(now.st.st_ino, was.st.st_ino) << name << " was replaced";
        EXPECT_EQ(now.st.st_uid, was.st.st_uid) << name;
        if (c.planted == Planted::OthersFiles) {
            EXPECT_EQ(ReadAll(m_app + "/" + name), kVictimBytes) << name;
        }
    }

    if (c.beside) {
        EXPECT_EQ(preview, m_app + "/tintwr.tmp");
        EXPECT_EQ(settings, m_app + "/tintwr.ini");
        if (c.planted == Planted::Nothing) {
            EXPECT_EQ(written, "written");
            // The page went at the copy's end; the settings and their lock stay.
            EXPECT_EQ(pageMode, "384"); // 0600
            EXPECT_FALSE(LStat(m_app + "/tintwr.tmp").exists);
            for (const char* name : {"tintwr.ini", "tintwr.ini.lock"}) {
                const Stat s = LStat(m_app + "/" + name);
                ASSERT_TRUE(s.exists && S_ISREG(s.st.st_mode)) << name;
                EXPECT_EQ(s.st.st_mode & 0777, 0600u) << name;
                EXPECT_EQ(s.st.st_uid, Uid(c.runs)) << name;
            }
        } else {
            // A planted name is refused, not followed: nothing is written.
            EXPECT_EQ(written, "refused");
            EXPECT_EQ(Entries(m_app), m_entries);
        }
    } else {
        // Nothing beside the program; the user's own places instead.
        EXPECT_EQ(Entries(m_app), m_entries);
        EXPECT_EQ(fs::path(preview).parent_path(), fs::path(m_home + "/run"));
        EXPECT_EQ(pageMode, "384"); // 0600
        EXPECT_EQ(settings, m_home + "/.config/tintwr/tintwr.ini");
        EXPECT_EQ(written, "written");
        const Stat s = LStat(settings);
        EXPECT_TRUE(s.exists && s.st.st_uid == Uid(c.runs));
        EXPECT_EQ(LStat(settings + ".lock").st.st_mode & 0777, 0600u);
    }
}

INSTANTIATE_TEST_SUITE_P(Program, SharedFolder,
    // Root owns every system folder: it never writes beside the program.
    ::testing::Values(FolderCase{"RootInItsOwnFolder", Who::Root, Who::Root, 0755, Planted::Nothing, false},
        FolderCase{"RootInAFolderEveryoneWrites", Who::Root, Who::Root, 0777, Planted::Links, false},
        FolderCase{"RootInAFolderEveryoneWritesWithTheStickyBit", Who::Root, Who::Root, 01777, Planted::Links, false},
        FolderCase{"RootInAFolderItsGroupWrites", Who::Root, Who::Root, 0775, Planted::Nothing, false},
        FolderCase{"RootInAnotherUsersFolder", Who::Root, Who::Other, 0755, Planted::Links, false},
        FolderCase{"RootWithLinksInItsOwnFolder", Who::Root, Who::Root, 0755, Planted::Links, false},
        FolderCase{"UserInItsOwnFolder", Who::Other, Who::Other, 0755, Planted::Nothing, true},
        FolderCase{"UserInItsOwnFolderEveryoneWrites", Who::Other, Who::Other, 0777, Planted::Nothing, false},
        FolderCase{"UserWithLinksInItsOwnFolder", Who::Other, Who::Other, 0700, Planted::Links, true},
        FolderCase{"UserWithRootsFilesInItsOwnFolder", Who::Other, Who::Other, 0755, Planted::OthersFiles, true},
        FolderCase{"UserInAFolderEveryoneWrites", Who::Other, Who::Root, 0777, Planted::Links, false},
        FolderCase{"UserInRootsFolder", Who::Other, Who::Root, 0755, Planted::Nothing, false}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// An installed copy never writes beside itself, whoever runs it.
TEST(SharedFolder, TheSystemsBinaryFoldersAreNeverUsed)
{
    TempFolder dir;
    EXPECT_TRUE(IsSystemBinaryFolder(kInstallBinFolder));
    EXPECT_TRUE(IsSystemBinaryFolder(kPackageBinFolder));
    EXPECT_FALSE(IsSystemBinaryFolder(dir.Path().string()));
    // A folder of the user's own, though never for root.
    EXPECT_EQ(MayWriteBesideExecutable(dir.File("tintwr")), ::geteuid() != 0);
    if (::geteuid() == 0 && fs::is_directory(kPackageBinFolder)) {
        // Root owns it and nobody else may write it, and still.
        EXPECT_TRUE(IsPrivateFolder(kPackageBinFolder));
        EXPECT_FALSE(MayWriteBesideExecutable(std::string(kPackageBinFolder) + "/tintwr"));
    }
}

} // namespace
