#include "core_gradient/preview_location.h"

#include "core_base/paths.h"
#include "core_base/user_folders.h"
#include "core_gradient/preview_page.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The executable's file name without its extension, for the names of the
// files of this copy's own.
std::string ExecutableStem(std::string_view exePath)
{
    std::string name(exePath.substr(exePath.rfind('/') + 1));
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name.empty() ? std::string("preview") : name;
}

constexpr int kLockAttempts = 8;

} // namespace

CPreviewFileClaim::CPreviewFileClaim(std::string_view exePath)
{
    if (!ClaimBesideExecutable(exePath))
        ClaimPrivateFile(exePath);
}

CPreviewFileClaim::~CPreviewFileClaim()
{
    if (m_lockFd >= 0) {
        // Removed while still held: a copy that opened it in the meantime
        // sees that it is no longer the file at that name and tries again.
        ::unlink(m_lockPath.c_str());
        ::close(m_lockFd);
    }
    if (!m_privateFolder.empty()) {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
        ::rmdir(m_privateFolder.c_str());
    } else if (IsPrivate()) {
        ::unlink(m_path.c_str());
    }
}

bool CPreviewFileClaim::ClaimBesideExecutable(std::string_view exePath)
{
    const std::optional<std::string> beside = TempPreviewPath(exePath);
    if (!beside || !IsWritableFolder(RemoveFileSpec(*beside)))
        return false;
    // Hidden, so that the folder shows only what the program always kept there.
    const std::string lockPath = PathAppend(RemoveFileSpec(*beside), "." + beside->substr(beside->rfind('/') + 1) + ".lock");
    if (lockPath == exePath)
        return false;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0)
            return false;
        struct stat held, named;
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Another running copy holds it (or it is no lock file at all).
            ::close(fd);
            return false;
        }
        if (::stat(lockPath.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            m_path = *beside;
            m_lockPath = lockPath;
            m_lockFd = fd;
            return true;
        }
        // The holder removed it between our open and our lock.
        ::close(fd);
    }
    return false;
}

void CPreviewFileClaim::ClaimPrivateFile(std::string_view exePath)
{
    const std::string stem = ExecutableStem(exePath);
    const std::string runtime = UserRuntimeDir();
    if (IsWritableFolder(runtime)) {
        std::string templ = PathAppend(runtime, stem + "-XXXXXX.tmp");
        const int fd = ::mkostemps(templ.data(), 4, O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            m_path = templ;
            return;
        }
    }
    std::string folder = PathAppend(TempFolderRoot(), stem + "-XXXXXX");
    if (!::mkdtemp(folder.data()))
        return;
    const std::string path = PathAppend(folder, stem + ".tmp");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        ::rmdir(folder.c_str());
        return;
    }
    ::close(fd);
    m_privateFolder = folder;
    m_path = path;
}
