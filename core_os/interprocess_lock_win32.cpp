/*
 * Opens the lock file as a Windows handle, wraps it in a C runtime descriptor and polls for an
 * exclusive lock. A failure before the polling leaves m_fd at -1; a lock not obtained leaves the
 * file open, with m_held false, until the destructor closes it.
 */
#include "core_os/interprocess_lock.h"
#include "core_os/win32_names.h"

#include <fcntl.h>
#include <io.h>
#include <thread>
#include <windows.h>

InterprocessLock::InterprocessLock(const std::string& lockPath, std::chrono::milliseconds maxWait)
{
    const std::wstring wide = WideName(lockPath);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    // A link at the lock file's name is not used.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        return;
    }
    // The descriptor now owns h, so _close closes both; h itself is closed by hand only when this
    // call fails.
    m_fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY);
    if (m_fd < 0) {
        ::CloseHandle(h);
        return;
    }
    constexpr auto kStep = std::chrono::milliseconds(5);
    // A maxWait of 12 ms gives 12 / 5 + 1 = 3 attempts with two sleeps between them; 0 ms still
    // tries once.
    const long long attempts = maxWait / kStep + 1;
    for (long long i = 0; i < attempts; ++i) {
        OVERLAPPED whole{};
        if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
            m_held = true;
            return;
        }
        if (::GetLastError() != ERROR_LOCK_VIOLATION && ::GetLastError() != ERROR_IO_PENDING)
            return;
        if (i + 1 < attempts)
            std::this_thread::sleep_for(kStep);
    }
}

InterprocessLock::~InterprocessLock()
{
    // Closing the file releases the lock.
    if (m_fd >= 0)
        ::_close(m_fd);
}
