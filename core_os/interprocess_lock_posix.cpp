#include "core_os/interprocess_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

InterprocessLock::InterprocessLock(const std::string& lockPath, std::chrono::milliseconds maxWait)
{
    // Non-blocking open: a pipe put in the lock file's place must not hang
    // us. The file is this user's alone: anyone who can open it can hold it,
    // so a link at its name or a file of another user is not used.
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    m_fd = ::open(lockPath.c_str(), flags, 0600);
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return;
    }
    // One made by an earlier version for everyone to open.
    if ((st.st_mode & 077) != 0)
        (void)::fchmod(m_fd, st.st_mode & 0700);
    constexpr auto kStep = std::chrono::milliseconds(5);
    const long long attempts = maxWait / kStep + 1;
    for (long long i = 0; i < attempts; ++i) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (i + 1 < attempts)
            std::this_thread::sleep_for(kStep);
    }
}

InterprocessLock::~InterprocessLock()
{
    // Closing the file releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}
