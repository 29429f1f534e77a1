#include "core_system/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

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

void FileReadStream::Write(const void*, std::size_t) { throw StreamError(EBADF, m_path); }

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

std::optional<std::uint64_t> FileReadStream::Remaining() const
{
    if (!m_size)
        return std::nullopt;
    return *m_size > m_pos ? *m_size - m_pos : 0;
}

std::string FileReadStream::ReadAll()
{
    std::string bytes(std::size_t(Remaining().value_or(0)), '\0');
    const std::size_t got = Read(bytes.data(), bytes.size());
    if (got < bytes.size()) {
        bytes.resize(got);
        return bytes;
    }
    char piece[64 * 1024];
    for (;;) {
        const std::size_t n = Read(piece, sizeof piece);
        bytes.append(piece, n);
        if (n < sizeof piece)
            return bytes;
    }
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

// The file that writing through path lands on, and whether it exists (then
// st describes it). An existing regular file is named by its real path, so
// that the new file goes beside it and a link to it stays a link; anything
// else that exists keeps the path as given, since it is opened in place and
// the system follows every kind of link on opening. A missing path or a
// chain of links ending at a missing name gives that missing name: the file
// is created there. Returns 0 or an errno value.
int ResolveTarget(const std::string& path, std::string& target, struct stat& st, bool& exists)
{
    if (::stat(path.c_str(), &st) == 0) {
        exists = true;
        struct stat own;
        if (!S_ISREG(st.st_mode) || (::lstat(path.c_str(), &own) == 0 && !S_ISLNK(own.st_mode))) {
            target = path;
            return 0;
        }
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real)
            return errno;
        target = real;
        std::free(real);
        return 0;
    }
    if (errno != ENOENT)
        return errno;
    exists = false;
    std::string at = path;
    for (int hops = 0;; ++hops) {
        struct stat own;
        if (::lstat(at.c_str(), &own) != 0) {
            if (errno != ENOENT)
                return errno;
            target = at;
            return 0;
        }
        if (!S_ISLNK(own.st_mode)) {
            // It appeared meanwhile; the writer's checks see it from here.
            target = at;
            return 0;
        }
        if (hops >= kMaxLinks)
            return ELOOP;
        std::string link(std::size_t(PATH_MAX), '\0');
        ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0)
            return errno;
        if (std::size_t(n) >= link.size())
            return ENAMETOOLONG;
        link.resize(std::size_t(n));
        if (link.empty() || link.front() != '/')
            link.insert(0, FolderOf(at) + "/");
        at = std::move(link);
    }
}

// A regular file may be replaced only by someone who may write it; a file
// with no write bit at all is protected from everyone, root included, as a
// read-only file is.
int CheckWritable(const std::string& target, const struct stat& st)
{
    if ((st.st_mode & 0222) == 0)
        return EACCES;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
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

// A process killed while its new file has a name leaves it behind. Those
// of this user for the same target, older than this process, belong to no
// save still running (a running save keeps writing its file), so they go.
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
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && IsBefore(st.st_mtim, kProcessStart))
            ::unlinkat(fd, e->d_name, 0);
    }
    ::closedir(dir);
}

// The replacement gets the old file's owner and group where this process
// may give them (root always; another user at least a group it is in), so
// that a save by root leaves the file its owner's. Then its mode, which a
// change of owner may have cut.
void KeepOwnerAndMode(int fd, const struct stat& old)
{
    struct stat own;
    if (::fstat(fd, &own) == 0 && (own.st_uid != old.st_uid || own.st_gid != old.st_gid)
        && ::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Neither may be given: the file is this user's, as a new one would be.
    }
    (void)::fchmod(fd, old.st_mode & 07777);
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
    bool exists = false;
    if (access == TargetAccess::Private) {
        // The name itself is what gets replaced: a rename never writes
        // through a link, so a link planted at the name is refused here and
        // cannot be followed later.
        m_target = path;
        exists = ::lstat(path.c_str(), &st) == 0;
        if (!exists && errno != ENOENT)
            throw StreamError(errno, m_path);
        if (exists && S_ISLNK(st.st_mode))
            throw StreamError(ELOOP, m_path);
        if (exists && st.st_uid != ::geteuid())
            throw StreamError(EPERM, m_path);
    } else if (int err = ResolveTarget(path, m_target, st, exists)) {
        throw StreamError(err, m_path);
    }
    if (exists && S_ISDIR(st.st_mode))
        throw StreamError(EISDIR, m_path);
    if (exists && !S_ISREG(st.st_mode)) {
        if (nonRegular == NonRegularTarget::Refuse)
            throw StreamError(EINVAL, m_path);
        OpenInPlace();
        return;
    }
    if (exists)
        if (int err = CheckWritable(m_target, st))
            throw StreamError(err, m_path);
    if (exists && st.st_nlink > 1)
        throw StreamError(EMLINK, m_path);
    OpenTemporary(exists ? &st : nullptr);
}

void FileWriteStream::OpenInPlace()
{
    // A pipe waits here for its reader, as a shell's redirection does.
    const int noFollow = m_access == TargetAccess::Private ? O_NOFOLLOW : 0;
    do
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | noFollow);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        throw StreamError(errno, m_path);
    struct stat st;
    int err = ::fstat(m_fd, &st) != 0 ? errno : 0;
    // Replaced by a regular file meanwhile: writing over it in place would
    // not be atomic.
    if (err == 0 && S_ISREG(st.st_mode))
        err = EAGAIN;
    if (err != 0) {
        Discard();
        throw StreamError(err, m_path);
    }
    m_inPlace = true;
}

void FileWriteStream::OpenTemporary(const struct stat* existing)
{
    m_dirFd = ::open(FolderOf(m_target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_dirFd < 0)
        throw StreamError(errno, m_path);
    const mode_t createMode = m_access == TargetAccess::Private ? 0600 : 0666;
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
        int err = errno;
        Discard();
        throw StreamError(err, m_path);
    }
#endif
    // A named new file outlives a save killed while writing it (no unnamed
    // files) or between naming it and putting it in place.
    RemoveStaleTempFiles(m_dirFd, NameOf(m_target));
    for (unsigned attempt = 0; m_fd < 0; ++attempt) {
        std::string name = TempName(NameOf(m_target));
        m_fd = ::openat(m_dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (m_fd >= 0) {
            m_tempName = std::move(name);
        } else if ((errno != EEXIST && errno != EINTR) || attempt > 100) {
            int err = errno;
            Discard();
            throw StreamError(err, m_path);
        }
    }
    if (existing && m_access == TargetAccess::Private)
        (void)::fchmod(m_fd, existing->st_mode & 0700);
    else if (existing)
        KeepOwnerAndMode(m_fd, *existing);
}

FileWriteStream::~FileWriteStream()
{
    if (!m_committed)
        Discard();
}

void FileWriteStream::Discard() noexcept
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.empty()) {
        ::unlinkat(m_dirFd, m_tempName.c_str(), 0);
        m_tempName.clear();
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

void FileWriteStream::Write(const void* data, std::size_t n)
{
    if (m_fd < 0)
        throw StreamError(EBADF, m_path);
    if (const int error = WriteAllTo(m_fd, data, n))
        throw StreamError(error, m_path);
}

std::size_t FileWriteStream::Read(void*, std::size_t) { throw StreamError(EBADF, m_path); }

void FileWriteStream::Commit()
{
    if (m_fd < 0)
        throw StreamError(EBADF, m_path);
    int err = 0;
    // Pipes and many devices cannot be synced (EINVAL); that is no failure.
    if (m_sync == CommitSync::ToDisk && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        err = errno;
    // The unnamed file gets a name only now that it is complete; the name is
    // then moved over the target in one step.
    for (unsigned attempt = 0; err == 0 && m_unnamed; ++attempt) {
        std::string name = TempName(NameOf(m_target));
        if (::linkat(AT_FDCWD, ProcFdPath(m_fd).c_str(), m_dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_tempName = std::move(name);
            m_unnamed = false;
        } else if ((errno != EEXIST && errno != EINTR) || attempt > 100) {
            err = errno;
        }
    }
    if (::close(m_fd) != 0 && err == 0 && errno != EINTR)
        err = errno;
    m_fd = -1;
    if (err == 0 && !m_inPlace && ::renameat(m_dirFd, m_tempName.c_str(), m_dirFd, NameOf(m_target).c_str()) != 0)
        err = errno;
    if (err != 0) {
        Discard();
        throw StreamError(err, m_path);
    }
    m_tempName.clear();
    Discard();
    m_committed = true;
}
