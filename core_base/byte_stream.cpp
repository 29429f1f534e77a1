#include "core_base/byte_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

StreamError::StreamError(int errorNumber, std::string path)
    : std::runtime_error(path + ": " + std::strerror(errorNumber))
    , m_errno(errorNumber)
    , m_path(std::move(path))
{
}

void MemoryStream::Write(const void* data, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_data.insert(m_data.end(), p, p + n);
}

std::size_t MemoryStream::Read(void* data, std::size_t n)
{
    std::size_t count = std::min(n, m_data.size() - m_pos);
    if (count > 0)
        std::memcpy(data, m_data.data() + m_pos, count);
    m_pos += count;
    return count;
}

FileReadStream::FileReadStream(const std::string& path, bool regularOnly) : m_path(path)
{
    do
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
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

FileReadStream::~FileReadStream()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileReadStream::Write(const void*, std::size_t)
{
    throw StreamError(EBADF, m_path);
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

std::optional<std::uint64_t> FileReadStream::Remaining() const
{
    if (!m_size)
        return std::nullopt;
    return *m_size > m_pos ? *m_size - m_pos : 0;
}

namespace {

// The file a path finally names: a symbolic link is followed, so that
// replacing the file keeps the link. A dangling or unresolvable link is
// written at its own path.
std::string ResolveTarget(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string out(real);
    std::free(real);
    return out;
}

std::string TempName(const std::string& target)
{
    // One generator per thread: the preview page is written on a thread of its own.
    thread_local std::mt19937 rng{std::random_device{}() ^ unsigned(::getpid())};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += letters[rng() % (sizeof letters - 1)];
    return folder + "." + name + "." + suffix + ".new";
}

} // namespace

FileWriteStream::FileWriteStream(const std::string& path)
    : m_path(path)
    , m_target(ResolveTarget(path))
{
    struct stat st;
    bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw StreamError(EISDIR, m_path);
    for (unsigned attempt = 0; m_fd < 0; ++attempt) {
        m_tempPath = TempName(m_target);
        m_fd = ::open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST && errno != EINTR)
            throw StreamError(errno, m_path);
        if (attempt > 100)
            throw StreamError(EEXIST, m_path);
    }
    if (exists)
        (void)::fchmod(m_fd, st.st_mode & 07777);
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
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

void FileWriteStream::Write(const void* data, std::size_t n)
{
    if (m_fd < 0)
        throw StreamError(EBADF, m_path);
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        ssize_t put = ::write(m_fd, p, std::min<std::size_t>(n, SSIZE_MAX));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throw StreamError(errno, m_path);
        }
        p += put;
        n -= std::size_t(put);
    }
}

std::size_t FileWriteStream::Read(void*, std::size_t)
{
    throw StreamError(EBADF, m_path);
}

void FileWriteStream::Commit()
{
    if (m_fd < 0)
        throw StreamError(EBADF, m_path);
    int err = 0;
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        err = errno;
    if (::close(m_fd) != 0 && err == 0 && errno != EINTR)
        err = errno;
    m_fd = -1;
    if (err == 0 && ::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        err = errno;
    if (err != 0) {
        Discard();
        throw StreamError(err, m_path);
    }
    m_tempPath.clear();
    m_committed = true;
}
