/*
 * Both lookups end in one stat record turned into an identity by the same function, so a path and
 * a descriptor of the same unchanged file compare equal.
 */
#include "core_os/file_identity.h"

#include <sys/stat.h>

namespace {

FileIdentity IdentityOf(const struct stat& st)
{
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
        std::int64_t(st.st_mtim.tv_sec), std::int64_t(st.st_mtim.tv_nsec)};
}

} // namespace

std::optional<FileIdentity> FileIdentityOf(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return IdentityOf(st);
}

std::optional<FileIdentity> FileIdentityOfDescriptor(int fd)
{
    struct stat st;
    // A negative descriptor gives none without asking the system.
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return IdentityOf(st);
}
