#include "core_desktop/preview_location.h"

#include "core_base/paths.h"
#include "core_gradient/page.h"
#include "core_os/user_folders.h"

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

} // namespace

PreviewFileClaim::PreviewFileClaim(std::string_view exePath)
{
    if (!ClaimBesideExecutable(exePath))
        ClaimPrivateFile(exePath);
}

PreviewFileClaim::~PreviewFileClaim()
{
    // Before the lock goes, so that no copy that takes it next can have
    // written its page there meanwhile.
    RemoveOwnFile();
    if (!m_privateFolder.empty())
        ::rmdir(m_privateFolder.c_str());
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void PreviewFileClaim::NoteWritten(const FileIdentity& identity)
{
    const std::lock_guard lock(m_mutex);
    m_written = identity;
}

int PreviewFileClaim::RemoveOwnFile()
{
    const std::lock_guard lock(m_mutex);
    if (!m_written || m_path.empty())
        return 0;
    const FileIdentity own = *m_written;
    m_written.reset();
    // The folder is this user's alone (or the user's runtime folder): what
    // stands at the name now is still there when it is removed.
    struct stat st;
    if (::lstat(m_path.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISREG(st.st_mode) || std::uint64_t(st.st_dev) != own.device || std::uint64_t(st.st_ino) != own.inode)
        return 0;
    return ::unlink(m_path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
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
            m_written = FileIdentityOfDescriptor(fd);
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
    m_written = FileIdentityOfDescriptor(fd);
    ::close(fd);
    m_privateFolder = folder;
    m_path = path;
}
