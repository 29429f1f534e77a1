#include "core_storage/preview_location.h"

#include "core_base/paths.h"
#include "core_gradient/page.h"
#include "core_system/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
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

} // namespace

PreviewFileClaim::PreviewFileClaim(std::string_view exePath)
{
    if (!ClaimBesideExecutable(exePath))
        ClaimPrivateFile(exePath);
}

PreviewFileClaim::~PreviewFileClaim()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    if (!m_privateFolder.empty()) {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
        ::rmdir(m_privateFolder.c_str());
    } else if (IsPrivate()) {
        ::unlink(m_path.c_str());
    }
}

bool PreviewFileClaim::ClaimBesideExecutable(std::string_view exePath)
{
    const std::optional<std::string> beside = TempPreviewPath(exePath);
    if (!beside)
        return false;
    if (!MayWriteBesideExecutable(exePath))
        return false;
    const std::string folder = RemoveFileSpec(*beside);
    // The lock goes on the folder itself: it needs no file of its own there,
    // and it ends with the process that held it, however that ended.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Another running copy holds it.
        ::close(fd);
        return false;
    }
    m_path = *beside;
    m_lockFd = fd;
    return true;
}

void PreviewFileClaim::ClaimPrivateFile(std::string_view exePath)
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
