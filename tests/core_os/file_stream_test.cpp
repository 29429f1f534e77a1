#include "core_os/file_stream.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <set>
#include <string_view>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::size_t EntriesIn(const std::filesystem::path& folder)
{
    auto it = std::filesystem::directory_iterator(folder);
    return std::size_t(std::distance(it, std::filesystem::directory_iterator()));
}

TEST(FileReadStream, ReadsAFileAndKnowsWhatRemains)
{
    TempFolder dir;
    WriteAll(dir.File("a"), "hello");
    FileReadStream in(dir.File("a"));
    EXPECT_EQ(in.Size(), 5u);
    char buf[8];
    EXPECT_EQ(in.Read(buf, 2), 2u);
    EXPECT_EQ(in.Remaining(), 3u);
    EXPECT_EQ(in.Read(buf, 8), 3u);
    EXPECT_EQ(std::string(buf, 3), "llo");
    EXPECT_THROW(in.Write("x", 1), StreamError);
}

// Reading to the end: a regular file through its path or through a
// descriptor left where it was, and a pipe that gives its bytes in pieces
// longer and shorter than the reader's.
TEST(FileReadStream, ReadsAllThereIs)
{
    TempFolder dir;
    std::string big(200 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 26);
    for (const std::string& bytes : {std::string(), std::string("abc"), big}) {
        SCOPED_TRACE(bytes.size());
        WriteAll(dir.File("f"), bytes);
        EXPECT_EQ(FileReadStream(dir.File("f")).ReadAll(), bytes);

        const int fd = ::open(dir.File("f").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const off_t skip = bytes.empty() ? 0 : 1;
        ASSERT_EQ(::lseek(fd, skip, SEEK_SET), skip);
        EXPECT_EQ(FileReadStream(fd, "-").ReadAll(), bytes.substr(std::size_t(skip)));
        EXPECT_EQ(::fcntl(fd, F_GETFD), FD_CLOEXEC) << "the descriptor was closed";
        ::close(fd);

        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::thread writer([&] {
            for (std::size_t at = 0; at < bytes.size(); at += 1000)
                (void)!::write(ends[1], bytes.data() + at, std::min<std::size_t>(1000, bytes.size() - at));
            ::close(ends[1]);
        });
        EXPECT_EQ(FileReadStream(ends[0], "-").ReadAll(), bytes);
        writer.join();
        ::close(ends[0]);
    }
}

TEST(FileStreams, FailuresCarryErrnoAndPath)
{
    TempFolder dir;
    struct
    {
        std::string path;
        bool write;
        int err;
    } cases[] = {
        {dir.File("missing"), false, ENOENT},
        {dir.Path().string(), false, EISDIR},
        {dir.File("no/such/folder"), true, ENOENT},
        {dir.Path().string(), true, EISDIR},
    };
    for (const auto& c : cases) {
        try {
            if (c.write)
                FileWriteStream out(c.path);
            else
                FileReadStream in(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const StreamError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.err) << c.path;
            EXPECT_EQ(e.Path(), c.path);
        }
    }
}

TEST(FileReadStream, RegularOnlyRefusesANamedPipeWithoutWaitingForAWriter)
{
    TempFolder dir;
    const std::string fifo = dir.File("pipe.twr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        FileReadStream in(fifo, true);
        FAIL() << "a named pipe was opened";
    } catch (const StreamError& e) {
        EXPECT_EQ(e.ErrorNumber(), EINVAL);
    }

    const std::string file = dir.File("plain.twr");
    {
        std::ofstream(file, std::ios::binary) << "abc";
    }
    FileReadStream in(file, true);
    char buf[8];
    EXPECT_EQ(in.Read(buf, sizeof buf), 3u);
}

TEST(FileWriteStream, WithoutCommitTheOldFileStays)
{
    TempFolder dir;
    const std::string path = dir.File("p.twr");
    WriteAll(path, "old");
    {
        FileWriteStream out(path);
        out.Write("new content", 11);
        EXPECT_EQ(ReadAll(path), "old");
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    {
        FileWriteStream out(dir.File("never.twr"));
        out.Write("x", 1);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("never.twr")));
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(FileWriteStream, CommitReplacesKeepingModeAndLink)
{
    TempFolder dir;
    const std::string real = dir.File("real.ini");
    const std::string link = dir.File("link.ini");
    WriteAll(real, "old");
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, link);

    FileWriteStream out(link);
    out.Write("new", 3);
    out.Commit();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(real), "new");
    struct stat st;
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
    EXPECT_THROW(out.Write("x", 1), StreamError);
}

} // namespace

namespace {

// Bytes that a text-mode or C-string mistake would change.
const std::string kOld("old\0\r\n\xff content", 16);
const std::string kNew = "new content";

enum class Target {
    Regular,
    NoWriteBit,
    Fifo,
    CharDevice,
    Symlink,
    DanglingSymlink,
    LongName,
    Folder,
    MissingFolder,
    HardLinked,
};

struct WriteCase
{
    const char* name;
    Target target;
    NonRegularTarget mode;
    int error; // 0: the new bytes arrive
    TargetAccess access = TargetAccess::Shared;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteTargets : public ::testing::TestWithParam<WriteCase>
{
protected:
    // Makes the target; path is what is written, landing what holds the bytes.
    bool Make(Target t)
    {
        m_path = m_dir.File("target");
        m_landing = m_path;
        switch (t) {
        case Target::Regular:
            WriteAll(m_path, kOld);
            ::chmod(m_path.c_str(), 0640);
            return true;
        case Target::NoWriteBit: WriteAll(m_path, kOld); return ::chmod(m_path.c_str(), 0444) == 0;
        case Target::Fifo:
            if (::mkfifo(m_path.c_str(), 0600) != 0)
                return false;
            // A reader that is there before the writer and never blocks.
            m_reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
            return m_reader >= 0;
        case Target::CharDevice: {
            // The null device's numbers, as a node of this test's own folder.
            if (::mknod(m_path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                return false;
            int fd = ::open(m_path.c_str(), O_WRONLY);
            if (fd < 0)
                return false; // a file system mounted without devices
            ::close(fd);
            return true;
        }
        case Target::Symlink:
        case Target::DanglingSymlink:
            m_landing = m_dir.File("real");
            if (t == Target::Symlink)
                WriteAll(m_landing, kOld);
            std::filesystem::create_symlink("real", m_path);
            return true;
        case Target::LongName:
            m_path = m_landing = m_dir.File(std::string(255, 'n'));
            WriteAll(m_path, kOld);
            return true;
        case Target::Folder: std::filesystem::create_directory(m_path); return true;
        case Target::MissingFolder: m_path = m_landing = m_dir.File("missing/target"); return true;
        case Target::HardLinked:
            WriteAll(m_path, kOld);
            std::filesystem::create_hard_link(m_path, m_dir.File("other name"));
            return true;
        }
        return false;
    }

    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_dir.Path()))
            names.insert(e.path().filename().string());
        return names;
    }

    void TearDown() override
    {
        if (m_reader >= 0)
            ::close(m_reader);
    }

    TempFolder m_dir;
    std::string m_path;
    std::string m_landing;
    int m_reader = -1;
};

TEST_P(WriteTargets, WritesOrRefusesAndKeepsWhatWasThere)
{
    const WriteCase& c = GetParam();
    if (!Make(c.target))
        GTEST_SKIP() << "this system cannot make the target (device nodes need root)";
    struct stat before;
    const bool existed = ::lstat(m_landing.c_str(), &before) == 0;
    std::set<std::string> entries = Entries();
    if (!existed && c.error == 0)
        entries.insert(std::filesystem::path(m_landing).filename().string());

    int error = 0;
    try {
        FileWriteStream out(m_path, c.mode, CommitSync::ToDisk, c.access);
        out.Write(kNew.data(), kNew.size());
        out.Commit();
    } catch (const StreamError& e) {
        error = e.ErrorNumber();
        EXPECT_EQ(e.Path(), m_path);
    }
    EXPECT_EQ(error, c.error) << std::strerror(error);
    EXPECT_EQ(Entries(), entries) << "a file left behind or a target replaced";

    struct stat after;
    const bool exists = ::lstat(m_landing.c_str(), &after) == 0;
    switch (c.target) {
    case Target::Fifo: {
        ASSERT_TRUE(exists && S_ISFIFO(after.st_mode));
        char buf[64];
        ssize_t n = ::read(m_reader, buf, sizeof buf);
        EXPECT_EQ(std::string(buf, std::size_t(std::max<ssize_t>(n, 0))), c.error ? "" : kNew);
        break;
    }
    case Target::CharDevice:
        ASSERT_TRUE(exists);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        break;
    case Target::Folder: EXPECT_TRUE(std::filesystem::is_empty(m_path)); break;
    case Target::MissingFolder: EXPECT_FALSE(exists); break;
    default:
        if (!existed && c.error) {
            EXPECT_FALSE(exists) << "a file made through a link";
            break;
        }
        ASSERT_TRUE(exists);
        EXPECT_TRUE(S_ISREG(after.st_mode));
        EXPECT_EQ(ReadAll(m_landing), c.error ? kOld : kNew);
        if (c.error) {
            EXPECT_EQ(after.st_ino, before.st_ino);
        }
        // A private file is its user's alone.
        if (existed) {
            const unsigned keep = c.access == TargetAccess::Private && !c.error ? 0700 : 07777;
            EXPECT_EQ(after.st_mode & 07777, before.st_mode & keep);
        } else if (c.access == TargetAccess::Private) {
            EXPECT_EQ(after.st_mode & 07777, 0600u);
        }
        if (c.target == Target::HardLinked) {
            EXPECT_EQ(ReadAll(m_dir.File("other name")), kOld);
            EXPECT_EQ(after.st_nlink, 2u);
        }
        if (c.target == Target::Symlink || c.target == Target::DanglingSymlink) {
            EXPECT_TRUE(std::filesystem::is_symlink(m_path));
        }
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(FileWriteStream, WriteTargets,
    ::testing::Values(WriteCase{"Regular", Target::Regular, NonRegularTarget::Refuse, 0},
        WriteCase{"RegularWithPipesAllowed", Target::Regular, NonRegularTarget::WriteInPlace, 0},
        WriteCase{"NoWriteBit", Target::NoWriteBit, NonRegularTarget::Refuse, EACCES},
        WriteCase{"NoWriteBitWithPipesAllowed", Target::NoWriteBit, NonRegularTarget::WriteInPlace, EACCES},
        WriteCase{"FifoRefused", Target::Fifo, NonRegularTarget::Refuse, EINVAL},
        WriteCase{"FifoWrittenInPlace", Target::Fifo, NonRegularTarget::WriteInPlace, 0},
        WriteCase{"CharDeviceRefused", Target::CharDevice, NonRegularTarget::Refuse, EINVAL},
        WriteCase{"CharDeviceWrittenInPlace", Target::CharDevice, NonRegularTarget::WriteInPlace, 0},
        WriteCase{"Symlink", Target::Symlink, NonRegularTarget::Refuse, 0},
        WriteCase{"DanglingSymlinkCreatesItsTarget", Target::DanglingSymlink, NonRegularTarget::Refuse, 0},
        WriteCase{"NameOf255Bytes", Target::LongName, NonRegularTarget::Refuse, 0},
        WriteCase{"Folder", Target::Folder, NonRegularTarget::WriteInPlace, EISDIR},
        WriteCase{"MissingFolder", Target::MissingFolder, NonRegularTarget::Refuse, ENOENT},
        WriteCase{"HardLinkedRefused", Target::HardLinked, NonRegularTarget::Refuse, EMLINK},
        WriteCase{"PrivateRegular", Target::Regular, NonRegularTarget::Refuse, 0, TargetAccess::Private},
        WriteCase{"PrivateDanglingSymlinkRefused", Target::DanglingSymlink, NonRegularTarget::Refuse, ELOOP,
            TargetAccess::Private},
        WriteCase{"PrivateSymlinkRefused", Target::Symlink, NonRegularTarget::Refuse, ELOOP, TargetAccess::Private},
        WriteCase{"PrivateFifoWrittenInPlace", Target::Fifo, NonRegularTarget::WriteInPlace, 0, TargetAccess::Private},
        WriteCase{
            "PrivateHardLinkedRefused", Target::HardLinked, NonRegularTarget::Refuse, EMLINK, TargetAccess::Private}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// Links at the target's name are followed from the folder that holds each
// of them to the last name, where the new file is made: beside the file the
// links end at, the links left as they are.
TEST(FileWriteStream, FollowsLinksAcrossFoldersToTheFolderOfTheirEnd)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points at
        bool exists; // whether the end, b/real, exists
    } cases[] = {
        {"relative", {{"a/link", "../b/real"}}, true},
        {"absolute", {{"a/link", "@/b/real"}}, true},
        {"chain through a third folder", {{"a/link", "../c/d/next"}, {"c/d/next", "../../b/real"}}, true},
        {"dangling chain", {{"a/link", "../c/d/next"}, {"c/d/next", "../../b/real"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        for (const char* folder : {"a", "b", "c/d"})
            std::filesystem::create_directories(dir.File(folder));
        if (c.exists)
            WriteAll(dir.File("b/real"), kOld);
        for (const auto& [name, to] : c.links)
            std::filesystem::create_symlink(
                to.starts_with('@') ? dir.Path().string() + to.substr(1) : to, dir.File(name));
        FileWriteStream out(dir.File("a/link"));
        out.Write(kNew.data(), kNew.size());
        out.Commit();
        EXPECT_EQ(ReadAll(dir.File("b/real")), kNew);
        for (const auto& [name, to] : c.links)
            EXPECT_TRUE(std::filesystem::is_symlink(dir.File(name))) << name;
        EXPECT_EQ(EntriesIn(dir.File("b")), 1u);
        EXPECT_EQ(EntriesIn(dir.File("a")), 1u);
    }
}

// Saves bytes at path from a child process that runs as user (0: as root,
// unchanged): 0, the errno the save failed with, 100 when the child could
// not become the user, -1 when it did not end by itself.
int SaveAsUser(uid_t user, const std::string& path, std::string_view bytes)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (user != 0 && (::setgid(user) != 0 || ::setuid(user) != 0))
            _exit(100);
        try {
            FileWriteStream out(path);
            out.Write(bytes.data(), bytes.size());
            out.Commit();
        } catch (const StreamError& e) {
            _exit(e.ErrorNumber());
        }
        _exit(0);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A rename needs only the folder's permission; the file's own must count.
TEST(FileWriteStream, RefusesAFileThisUserMayNotWriteInAFolderItMay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    TempFolder dir;
    ::chmod(dir.Path().c_str(), 0777);
    const std::string path = dir.File("theirs.twr");
    WriteAll(path, kOld);
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(SaveAsUser(65534, path, "x"), EACCES);
    EXPECT_EQ(ReadAll(path), kOld);
}

// Root saving another user's file leaves it that user's, with its group and
// mode; a private file of the program's own is created for its user alone.
TEST(FileWriteStream, ReplacingKeepsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to save another user's file";
    TempFolder dir;
    const std::string path = dir.File("theirs.twr");
    WriteAll(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    FileWriteStream out(path);
    out.Write(kNew.data(), kNew.size());
    out.Commit();
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadAll(path), kNew);

    const mode_t oldMask = ::umask(0);
    const std::string own = dir.File("own.ini");
    FileWriteStream created(own, NonRegularTarget::Refuse, CommitSync::ToDisk, TargetAccess::Private);
    created.Commit();
    ::umask(oldMask);
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// The set-ID bits of a replaced file come back only on a file of the old
// owner and group: a user who may write another's set-user-ID file must not
// get a set-user-ID file of their own by saving it. The saves write no bytes:
// the kernel itself drops the bits of a file written by a user who is not
// root, so only a save of nothing shows what the stream gives back.
TEST(FileWriteStream, SetIdBitsComeBackOnlyWithTheOldOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to save as and for another user";
    const struct
    {
        const char* name;
        uid_t owner;
        uid_t saver;
        uid_t newOwner;
        mode_t newMode;
    } cases[] = {
        {"root saves another user's file", 65534, 0, 65534, 06777},
        {"another user saves root's file", 0, 65534, 65534, 0777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
        const std::string path = dir.File("tool");
        WriteAll(path, kOld);
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), 06777), 0);
        ASSERT_EQ(SaveAsUser(c.saver, path, ""), 0);
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(st.st_uid, c.newOwner);
        EXPECT_EQ(st.st_mode & 07777, c.newMode);
    }
}

// A process killed in the middle of a save leaves the old file and nothing
// else.
TEST(FileWriteStream, AKilledSaveLeavesNoNewFile)
{
    TempFolder dir;
    const std::string path = dir.File("big.twr");
    WriteAll(path, kOld);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        FileWriteStream out(path);
        const std::string chunk(1 << 20, 'x');
        out.Write(chunk.data(), chunk.size());
        (void)!::write(ready[1], "w", 1);
        for (;;)
            out.Write(chunk.data(), chunk.size()), ::pause();
    }
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadAll(path), kOld);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

} // namespace

namespace {

constexpr int kNoNamespace = 100;

// Starts `job` in a child process that hides /proc in a mount namespace of
// its own; its exit code is the job's, 2 when it throws a StreamError,
// kNoNamespace when no such namespace can be made.
template <class Job>
pid_t StartWithoutProc(Job job)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            _exit(kNoNamespace);
        try {
            _exit(job());
        } catch (const StreamError&) {
            _exit(2);
        }
    }
    return pid;
}

int ExitCodeOf(pid_t pid)
{
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

template <class Job>
int ExitCodeWithoutProc(Job job)
{
    return ExitCodeOf(StartWithoutProc(job));
}

// Without /proc an unnamed file cannot be given its name: the stream falls
// back to a named new file, which must behave the same. A child process
// hides /proc in a mount namespace of its own.
TEST(FileWriteStream, WithoutUnnamedFilesANamedOneDoesTheSameJob)
{
    TempFolder dir;
    const std::string kept = dir.File("kept.twr");
    const std::string saved = dir.File(std::string(255, 'n'));
    WriteAll(kept, kOld);
    WriteAll(saved, kOld);
    const int code = ExitCodeWithoutProc([&] {
        {
            FileWriteStream out(kept);
            out.Write(kNew.data(), kNew.size());
            if (EntriesIn(dir.Path()) != 3)
                return 1; // the named new file is there while writing
        }
        FileWriteStream out(saved);
        out.Write(kNew.data(), kNew.size());
        out.Commit();
        return 0;
    });
    if (code == kNoNamespace)
        GTEST_SKIP() << "no mount namespace here (needs root)";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadAll(kept), kOld);
    EXPECT_EQ(ReadAll(saved), kNew);
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

// A named new file stays behind when its save is killed. The next save of
// that file removes those of this user that are older than the process
// doing it; one of another user, one for another file and one that a
// running save may still be writing stay.
TEST(FileWriteStream, TheNextSaveRemovesNamedNewFilesThatAKilledSaveLeft)
{
    TempFolder dir;
    const std::string target = dir.File("project.twr");
    WriteAll(target, kOld);
    struct Planted
    {
        const char* name;
        int age; // seconds before now; negative: after
        bool othersFile;
        bool stays;
    };
    const Planted planted[] = {
        {".project.twr.ab12cd.new", 3600, false, false},
        {".project.twr.running.new", 3600, false, true}, // not a name this stream makes
        {".project.twr.ef34gh.new", -60, false, true},
        {".project.twr.ij56kl.new", 3600, true, true},
        {".other.twr.mn78op.new", 3600, false, true},
    };
    for (const Planted& p : planted) {
        const std::string path = dir.File(p.name);
        WriteAll(path, "partial");
        const timespec when[2] = {{::time(nullptr) - p.age, 0}, {::time(nullptr) - p.age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, 0), 0);
        if (p.othersFile && (::geteuid() != 0 || ::chown(path.c_str(), 65534, 65534) != 0))
            GTEST_SKIP() << "needs root to plant another user's file";
    }
    const int code = ExitCodeWithoutProc([&] {
        FileWriteStream out(target);
        out.Write(kNew.data(), kNew.size());
        out.Commit();
        return 0;
    });
    if (code == kNoNamespace)
        GTEST_SKIP() << "no mount namespace here (needs root)";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadAll(target), kNew);
    for (const Planted& p : planted)
        EXPECT_EQ(std::filesystem::exists(dir.File(p.name)), p.stays) << p.name;
}

// A save still writing its named new file keeps it, however old the file
// looks to another save of the same target that cleans up meanwhile: the
// first save's file is locked while it lives.
TEST(FileWriteStream, AnotherSaveLeavesTheNewFileOfASaveStillRunning)
{
    TempFolder dir;
    const std::string target = dir.File("project.twr");
    WriteAll(target, kOld);
    int written[2];
    int proceed[2];
    ASSERT_EQ(::pipe(written), 0);
    ASSERT_EQ(::pipe(proceed), 0);
    const pid_t first = StartWithoutProc([&] {
        ::close(written[0]);
        ::close(proceed[1]);
        FileWriteStream out(target);
        out.Write(kNew.data(), kNew.size());
        // Its new file now looks as old as one that a killed save left.
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            const timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            if (e.path().filename().string().ends_with(".new"))
                ::utimensat(AT_FDCWD, e.path().c_str(), old, 0);
        }
        (void)!::write(written[1], "w", 1);
        char c;
        if (::read(proceed[0], &c, 1) != 1)
            return 3;
        out.Commit();
        return 0;
    });
    ::close(written[1]);
    ::close(proceed[0]);
    char c;
    const bool started = ::read(written[0], &c, 1) == 1;
    ::close(written[0]);
    int second = -1;
    if (started)
        second = ExitCodeWithoutProc([&] {
            FileWriteStream out(target);
            out.Write("second", 6);
            out.Commit();
            return 0;
        });
    (void)!::write(proceed[1], "c", 1);
    ::close(proceed[1]);
    const int code = ExitCodeOf(first);
    if (code == kNoNamespace)
        GTEST_SKIP() << "no mount namespace here (needs root)";
    ASSERT_TRUE(started);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(code, 0) << "the first save's new file was removed under it";
    EXPECT_EQ(ReadAll(target), kNew);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

} // namespace
