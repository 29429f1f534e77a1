#include "core_system/interprocess_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

InterprocessLock::InterprocessLock(const std::string& lockPath, std::chrono::milliseconds maxWait)
{
    // Non-blocking open: a pipe put in the lock file's place must not hang us.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | flags, 0666);
    if (m_fd < 0)
        m_fd = ::open(lockPath.c_str(), O_RDONLY | flags); // someone else's lock file
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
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
