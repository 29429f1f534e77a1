/*
 * Converts names between UTF-8 and UTF-16 and folds Windows error codes into errno values. Both
 * conversions call the system twice, once to learn the length and once to fill a string of exactly
 * that size. The functions share no state, but ErrnoOfLastError depends on the calling thread's
 * last error.
 */
#include "core_os/win32_names.h"

#include <cerrno>
#include <windows.h>

std::wstring WideName(std::string_view utf8)
{
    // The system call rejects a length of 0, so an empty name is answered here.
    if (utf8.empty())
        return {};
    // The length is passed explicitly, so the view needs no terminating zero and none is counted
    // in n: the two bytes C3 A9 give n = 1.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

std::string Utf8Name(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// Several codes share one errno, so the original code cannot be recovered from the result.
int ErrnoOfWin32Error(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    // A name that Windows cannot take ("a<b") names no file there either.
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return ENOENT;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    // Another program holds the file open without letting it be replaced.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    // EBUSY has its own wording in the Windows SystemErrorText, which tells the user that another
    // program has the file open.
    case ERROR_USER_MAPPED_FILE: return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return EINVAL;
    // Anything not listed, even code 0, becomes EIO, so a failure never turns into errno 0, which
    // means success.
    default: return EIO;
    }
}

// Call this directly after the failing function, before another system call can replace the
// thread's last error.
int ErrnoOfLastError() { return ErrnoOfWin32Error(::GetLastError()); }
