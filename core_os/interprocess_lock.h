#pragma once

#include <chrono>
#include <string>

// An exclusive advisory lock (flock) on a lock file, shared by every process
// that names the same file, held from construction to destruction. It only
// serialises those that take it; it protects nothing from anyone else.
class InterprocessLock
{
public:
    // Creates the lock file (mode 0600) when it is missing and waits for
    // the lock at most about maxWait. A symbolic link at the lock file's
    // name or a file of another user is never used. Without the lock (the
    // wait ran out, or the file could not be opened, made or used) the
    // object holds nothing: callers then go on unserialised rather than
    // wait for ever or not at all.
    InterprocessLock(const std::string& lockPath, std::chrono::milliseconds maxWait);
    ~InterprocessLock();
    InterprocessLock(const InterprocessLock&) = delete;
    InterprocessLock& operator=(const InterprocessLock&) = delete;

    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};
