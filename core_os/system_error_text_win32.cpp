#include "core_os/system_error_text.h"

#include <cerrno>
#include <cstring>

// The Windows C library words some causes differently from the GNU one and
// knows nothing of others (ELOOP); the file layer's causes read as they do
// on Linux.
std::string SystemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT: return "No such file or directory";
    case EACCES: return "Permission denied";
    case EISDIR: return "Is a directory";
    case ENOTDIR: return "Not a directory";
    case EINVAL: return "Invalid argument";
    case EEXIST: return "File exists";
    case ENOSPC: return "No space left on device";
    case EMFILE: return "Too many open files";
    case EMLINK: return "Too many links";
    case ENAMETOOLONG: return "File name too long";
    case ENOMEM: return "Cannot allocate memory";
    case EPIPE: return "Broken pipe";
    case ELOOP: return "Too many levels of symbolic links";
    case EBADF: return "Bad file descriptor";
    case EIO: return "Input/output error";
    case EPERM: return "Operation not permitted";
    case EAGAIN: return "Resource temporarily unavailable";
    case EXDEV: return "Invalid cross-device link";
    case ENOTEMPTY: return "Directory not empty";
    case EROFS: return "Read-only file system";
    // What a sharing violation becomes: the words say what to do about it.
    case EBUSY: return "the file is open in another program";
    default: return std::strerror(errorNumber);
    }
}
