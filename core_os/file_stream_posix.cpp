#include "core_os/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

FileReadStream::FileReadStream(const std::string& path, bool regularOnly, bool followLinks) : m_path(path)
{
    const int flags = O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0) | (followLinks ? 0 : O_NOFOLLOW);
    do
        m_fd = ::open(path.c_str(), flags);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        throw StreamError(errno, path);
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        int err = errno;
        ::close(m_fd);
        throw StreamError(err, path);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(m_fd);
        throw StreamError(EISDIR, path);
    }
    if (regularOnly) {
        if (!S_ISREG(st.st_mode)) {
            ::close(m_fd);
            throw StreamError(EINVAL, path);
        }
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    }
    if (S_ISREG(st.st_mode))
        m_size = std::uint64_t(st.st_size);
}

FileReadStream::FileReadStream(int fd, std::string name) : m_path(std::move(name)), m_fd(fd), m_ownsFd(false)
{
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        throw StreamError(errno, m_path);
    if (S_ISDIR(st.st_mode))
        throw StreamError(EISDIR, m_path);
    if (S_ISREG(st.st_mode))
        m_size = std::uint64_t(st.st_size);
}

FileReadStream::~FileReadStream()
{
    if (m_fd >= 0 && m_ownsFd)
        ::close(m_fd);
}

std::size_t FileReadStream::Read(void* data, std::size_t n)
{
    auto* p = static_cast<std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(m_fd, p + done, std::min<std::size_t>(n - done, SSIZE_MAX));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw StreamError(errno, m_path);
        }
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    m_pos += done;
    return done;
}

namespace {

// Linux follows at most 40 links in one path; so do we.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name to look up in a folder: an empty one (a path ending in "/") is the
// folder itself.
const char* EntryName(const std::string& name) { return name.empty() ? "." : name.c_str(); }

// A descriptor closed when it goes out of scope; errno survives the close.
class ScopedFd
{
public:
    explicit ScopedFd(int fd = -1) : m_fd(fd) { }
    ~ScopedFd() { Reset(); }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0) {
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

// Opens the folder that receives the file written through path, once, and
// names the file in it; every later step is relative to that folder, so that
// what is checked and what is written are in the same place whatever
// happens to the path meanwhile. The links of the folder's path are
// followed; with followLinks, so is a chain of links at the name, each from
// the folder that holds it, to the last name, which may be missing (it is
// created there). Without followLinks, a link at the name is left for the
// caller to see. st describes the name when it exists. 0 or an errno value.
int ResolveTarget(
    const std::string& path, bool followLinks, ScopedFd& dirFd, std::string& name, struct stat& st, bool& exists)
{
    std::string folder = FolderOf(path);
    name = NameOf(path);
    exists = false;
    for (int hops = 0;; ++hops) {
        const int at = dirFd.Get() >= 0 ? dirFd.Get() : AT_FDCWD;
        const int fd = ::openat(at, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        dirFd.Reset(fd);
        if (::fstatat(fd, EntryName(name), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? 0 : errno;
        exists = true;
        if (!S_ISLNK(st.st_mode) || !followLinks)
            return 0;
        if (hops >= kMaxLinks)
            return ELOOP;
        std::string link(std::size_t(PATH_MAX), '\0');
        const ssize_t n = ::readlinkat(fd, name.c_str(), link.data(), link.size());
        if (n < 0)
            return errno;
        if (std::size_t(n) >= link.size())
            return ENAMETOOLONG;
        link.resize(std::size_t(n));
        // A relative link is read from the folder that holds it.
        folder = FolderOf(link);
        name = NameOf(link);
        exists = false;
    }
}

// A regular file may be replaced only by someone who may write it; a file
// with no write bit at all is protected from everyone, root included, as a
// read-only file is. Asked of the file itself (fd, opened with O_PATH), so
// that the answer is about the file whose owner and mode are kept; where the
// kernel cannot ask a descriptor, of the name in the same folder.
int CheckWritable(int fd, int dirFd, const std::string& name, const struct stat& st)
{
    if ((st.st_mode & 0222) == 0)
        return EACCES;
    if (::faccessat(fd, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return 0;
}

// A name for the new file beside the target: a short piece of the target's
// name (cut at a character boundary) and a random part, so that it always
// fits, however long the target's name is.
constexpr char kTempLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempRandomLength = 6;
constexpr std::string_view kTempSuffix = ".new";

std::string TempNamePrefix(const std::string& targetName)
{
    constexpr std::size_t kKeep = 32;
    std::size_t keep = std::min(targetName.size(), kKeep);
    while (keep > 0 && keep < targetName.size() && (std::uint8_t(targetName[keep]) & 0xC0) == 0x80)
        --keep;
    // Appended in place: "." + a substring + "." makes GCC 12 at -O3 warn
    // of an overlap it imagines in the concatenation.
    std::string prefix(1, '.');
    prefix.append(targetName, 0, keep);
    prefix += '.';
    return prefix;
}

std::string TempName(const std::string& targetName)
{
    // One generator per thread: the preview page is written on a thread of its own.
    thread_local std::mt19937 rng{std::random_device{}() ^ unsigned(::getpid())};
    std::string name = TempNamePrefix(targetName);
    for (std::size_t i = 0; i < kTempRandomLength; ++i)
        name += kTempLetters[rng() % (sizeof kTempLetters - 1)];
    return name.append(kTempSuffix);
}

bool IsTempNameOf(std::string_view name, const std::string& prefix)
{
    if (name.size() != prefix.size() + kTempRandomLength + kTempSuffix.size() || !name.starts_with(prefix)
        || !name.ends_with(kTempSuffix))
        return false;
    const std::string_view random = name.substr(prefix.size(), kTempRandomLength);
    return random.find_first_not_of(kTempLetters) == std::string_view::npos;
}

// When this process started, near enough: the time its static data was set
// up.
const timespec kProcessStart = [] {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t;
}();

bool IsBefore(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

int LockExclusive(int fd, int how)
{
    int rc;
    do
        rc = ::flock(fd, how);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// A process killed while its new file has a name leaves it behind. Every
// save holds a lock on its new file for as long as it lives, so one that
// this user made for the same target, older than this process and locked by
// no one belongs to no save still running, and goes. The lock is taken
// before the file is removed, so a save cannot take it up meanwhile.
void RemoveStaleTempFiles(int dirFd, const std::string& targetName)
{
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    const std::string prefix = TempNamePrefix(targetName);
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTempNameOf(e->d_name, prefix))
            continue;
        struct stat st;
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
            || !IsBefore(st.st_mtim, kProcessStart))
            continue;
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        ScopedFd file(::openat(fd, e->d_name, O_RDONLY | kFlags));
        if (file.Get() < 0)
            file.Reset(::openat(fd, e->d_name, O_WRONLY | kFlags));
        struct stat locked;
        if (file.Get() >= 0 && LockExclusive(file.Get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(file.Get(), &locked) == 0
            && locked.st_dev == st.st_dev && locked.st_ino == st.st_ino)
            ::unlinkat(fd, e->d_name, 0);
    }
    ::closedir(dir);
}

// The replacement gets the old file's owner and group where this process
// may give them (root always; another user at least a group it is in), so
// that a save by root leaves the file its owner's. Then its mode, which a
// change of owner may have cut; the set-user-ID and set-group-ID bits come
// back only on a file of the old owner and group, so that a save never makes
// a program that runs as someone the old file did not name. 0 or an errno
// value.
int KeepOwnerAndMode(int fd, const struct stat& old)
{
    struct stat own;
    if (::fstat(fd, &own) != 0)
        return errno;
    if (own.st_uid != old.st_uid || own.st_gid != old.st_gid) {
        // Not permitted to give them (EPERM), or an owner that this user
        // namespace cannot name (EINVAL): the file is this user's, as a new
        // one would be. Any other failure fails the save.
        const auto mayNotGive = [] { return errno == EPERM || errno == EINVAL; };
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            if (!mayNotGive())
                return errno;
            if (::fchown(fd, uid_t(-1), old.st_gid) != 0 && !mayNotGive())
                return errno;
        }
        if (::fstat(fd, &own) != 0)
            return errno;
    }
    mode_t mode = old.st_mode & 07777;
    if (own.st_uid != old.st_uid || own.st_gid != old.st_gid)
        mode &= ~mode_t(S_ISUID | S_ISGID);
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

std::string ProcFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool IsUnsupported(int err)
{
    // What the system answers when a file system or kernel lacks O_TMPFILE.
    return err == EOPNOTSUPP || err == EISDIR || err == EINVAL;
}

} // namespace

FileWriteStream::FileWriteStream(
    const std::string& path, NonRegularTarget nonRegular, CommitSync sync, TargetAccess access)
    : m_path(path), m_sync(sync), m_access(access)
{
    struct stat st;
    // A shared target that is a pipe, a device or a folder is opened by its
    // path, as a shell's redirection does, so that links to them that only
    // the kernel can follow (/dev/stdout) still work.
    if (access == TargetAccess::Shared && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            throw StreamError(EISDIR, m_path);
        if (nonRegular == NonRegularTarget::Refuse)
            throw StreamError(EINVAL, m_path);
        OpenInPlace(false);
        return;
    }
    // A private target's name itself is what gets replaced: a rename never
    // writes through a link, so a link planted at the name is refused here
    // and cannot be followed later.
    ScopedFd dirFd;
    bool exists = false;
    if (int err = ResolveTarget(path, access == TargetAccess::Shared, dirFd, m_target, st, exists))
        throw StreamError(err, m_path);
    m_dirFd = dirFd.Release();
    if (!exists) {
        OpenTemporary(nullptr);
        return;
    }
    if (S_ISLNK(st.st_mode))
        Fail(ELOOP);
    // What is checked and kept is the file itself, held by a descriptor.
    ScopedFd file(::openat(m_dirFd, EntryName(m_target), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (file.Get() < 0 || ::fstat(file.Get(), &st) != 0)
        Fail(errno == ENOENT ? EAGAIN : errno);
    if (S_ISLNK(st.st_mode))
        Fail(access == TargetAccess::Private ? ELOOP : EAGAIN);
    if (access == TargetAccess::Private && st.st_uid != ::geteuid())
        Fail(EPERM);
    if (S_ISDIR(st.st_mode))
        Fail(EISDIR);
    if (!S_ISREG(st.st_mode)) {
        if (nonRegular == NonRegularTarget::Refuse)
            Fail(EINVAL);
        OpenInPlace(true);
        return;
    }
    if (int err = CheckWritable(file.Get(), m_dirFd, m_target, st))
        Fail(err);
    if (st.st_nlink > 1)
        Fail(EMLINK);
    OpenTemporary(&st);
}

void FileWriteStream::Fail(int err)
{
    Discard();
    throw StreamError(err, m_path);
}

void FileWriteStream::OpenInPlace(bool inFolder)
{
    // A pipe waits here for its reader, as a shell's redirection does.
    constexpr int kFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    do
        m_fd = inFolder ? ::openat(m_dirFd, m_target.c_str(), kFlags | O_NOFOLLOW) : ::open(m_path.c_str(), kFlags);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        Fail(errno);
    struct stat st;
    // Replaced by a regular file meanwhile: writing over it in place would
    // not be atomic.
    if (::fstat(m_fd, &st) != 0)
        Fail(errno);
    if (S_ISREG(st.st_mode))
        Fail(EAGAIN);
    m_inPlace = true;
}

void FileWriteStream::OpenTemporary(const struct stat* existing)
{
    // An existing file's mode is given once the owner is; until then the
    // new file is its maker's alone.
    const mode_t createMode = m_access == TargetAccess::Private || existing ? 0600 : 0666;
#ifdef O_TMPFILE
    m_fd = ::openat(m_dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
    if (m_fd >= 0) {
        // Naming it later goes through /proc; without /proc, use a named file.
        if (::access(ProcFdPath(m_fd).c_str(), F_OK) == 0) {
            m_unnamed = true;
        } else {
            ::close(m_fd);
            m_fd = -1;
        }
    } else if (!IsUnsupported(errno)) {
        Fail(errno);
    }
#endif
    // A named new file outlives a save killed while writing it (no unnamed
    // files) or between naming it and putting it in place.
    RemoveStaleTempFiles(m_dirFd, m_target);
    for (unsigned attempt = 0; m_fd < 0; ++attempt) {
        std::string name = TempName(m_target);
        m_fd = ::openat(m_dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (m_fd >= 0) {
            m_tempName = std::move(name);
        } else if ((errno != EEXIST && errno != EINTR) || attempt > 100) {
            Fail(errno);
        }
    }
    // The lock says that a save is still writing this file. A named file
    // that another save's clean-up removed before the lock was taken is
    // given up for a new one.
    for (unsigned attempt = 0;; ++attempt) {
        struct stat own;
        if (LockExclusive(m_fd, LOCK_EX) != 0 || ::fstat(m_fd, &own) != 0)
            Fail(errno);
        if (m_unnamed || own.st_nlink > 0)
            break;
        ::close(m_fd);
        m_tempName.clear();
        std::string name = TempName(m_target);
        m_fd = ::openat(m_dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (m_fd < 0 && ((errno != EEXIST && errno != EINTR) || attempt > 100))
            Fail(errno);
        if (m_fd >= 0)
            m_tempName = std::move(name);
    }
    int err = 0;
    if (existing && m_access == TargetAccess::Private)
        err = ::fchmod(m_fd, existing->st_mode & 0700) == 0 ? 0 : errno;
    else if (existing)
        err = KeepOwnerAndMode(m_fd, *existing);
    if (err != 0)
        Fail(err);
}

void FileWriteStream::Discard() noexcept
{
    // The name goes before the descriptor, and with it the lock.
    if (!m_tempName.empty()) {
        ::unlinkat(m_dirFd, m_tempName.c_str(), 0);
        m_tempName.clear();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_dirFd >= 0) {
        ::close(m_dirFd);
        m_dirFd = -1;
    }
}

int WriteAllTo(int fd, const void* data, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        const ssize_t put = ::write(fd, p, std::min<std::size_t>(n, SSIZE_MAX));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += put;
        n -= std::size_t(put);
    }
    return 0;
}

namespace {

// Pipes, many devices and some file systems cannot be synced (EINVAL, EROFS);
// that is no failure.
int SyncFailure(int fd) { return ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS ? errno : 0; }

} // namespace

void FileWriteStream::Commit()
{
    if (m_fd < 0)
        throw StreamError(EBADF, m_path);
    int err = m_sync == CommitSync::ToDisk ? SyncFailure(m_fd) : 0;
    // The unnamed file gets a name only now that it is complete; the name is
    // then moved over the target in one step.
    for (unsigned attempt = 0; err == 0 && m_unnamed; ++attempt) {
        std::string name = TempName(m_target);
        if (::linkat(AT_FDCWD, ProcFdPath(m_fd).c_str(), m_dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_tempName = std::move(name);
            m_unnamed = false;
        } else if ((errno != EEXIST && errno != EINTR) || attempt > 100) {
            err = errno;
        }
    }
    // The lock lives on in a copy of the descriptor until the name is in
    // place, while closing the file still reports what the system could not
    // write.
    ScopedFd lock(m_inPlace || err != 0 ? -1 : ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0));
    if (!m_inPlace && err == 0 && lock.Get() < 0)
        err = errno;
    if (::close(m_fd) != 0 && err == 0 && errno != EINTR)
        err = errno;
    m_fd = -1;
    if (err == 0 && !m_inPlace && ::renameat(m_dirFd, m_tempName.c_str(), m_dirFd, m_target.c_str()) != 0)
        err = errno;
    if (err != 0) {
        Discard();
        throw StreamError(err, m_path);
    }
    m_tempName.clear();
    lock.Reset();
    // The new name is durable once the folder is: a save that is reported
    // done survives a power cut. A folder this user may not read cannot be
    // synced and is left as the system keeps it.
    if (m_sync == CommitSync::ToDisk && !m_inPlace) {
        ScopedFd folder(::openat(m_dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() >= 0)
            err = SyncFailure(folder.Get());
        else if (errno != EACCES)
            err = errno;
    }
    Discard();
    m_committed = true;
    if (err != 0)
        throw StreamError(err, m_path);
}
