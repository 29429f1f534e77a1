/*
 * Identifies a file by device, inode, size and modification time; a symbolic link yields its
 * target's identity.
 */
#include "core_system/file_identity.h"

#include <sys/stat.h>

std::optional<FileIdentity> FileIdentityOf(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
        std::int64_t(st.st_mtim.tv_sec), std::int64_t(st.st_mtim.tv_nsec)};
}
