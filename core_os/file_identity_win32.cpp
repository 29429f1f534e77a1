/*
 * A path is opened just long enough to query its handle, while a descriptor is queried through the
 * handle it already has and stays open; the volume serial number and file index serve as device
 * and inode.
 */
#include "core_os/file_identity.h"
#include "core_os/win32_names.h"

#include <io.h>
#include <windows.h>

namespace {

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    // File times count 100 ns from 1601; the identity counts from 1970.
    constexpr std::int64_t kUnixEpoch = 116444736000000000;
    const std::int64_t ticks
        = std::int64_t((std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime)
        - kUnixEpoch;
    const std::int64_t size = std::int64_t((std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    // Whole seconds, then the rest in nanoseconds: 10000005 ticks after 1970 give 1 second and 500
    // nanoseconds.
    return FileIdentity{info.dwVolumeSerialNumber, (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
        size, ticks / 10000000, (ticks % 10000000) * 100};
}

} // namespace

std::optional<FileIdentity> FileIdentityOf(const std::string& path)
{
    // Attribute access with full sharing lets this open succeed beside programs reading or writing
    // the file; the backup flag is what lets a folder open.
    const HANDLE h = ::CreateFileW(WideName(path).c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
        nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!known)
        return std::nullopt;
    return IdentityOf(info);
}

std::optional<FileIdentity> FileIdentityOfDescriptor(int fd)
{
    const auto h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(h, &info))
        return std::nullopt;
    return IdentityOf(info);
}
