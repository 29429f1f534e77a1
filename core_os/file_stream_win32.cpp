#include "core_os/file_stream.h"
#include "core_os/win32_names.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cwctype>
#include <fcntl.h>
#include <io.h>
#include <random>
#include <string_view>
#include <utility>
#include <windows.h>

namespace {

// Every open of the layer lets others read, write and rename the file, as
// opening a file on Linux does not stop them either.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle
{
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : m_handle(h) { }
    ~Handle()
    {
        if (Valid())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    HANDLE Release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_handle;
};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::size_t LastSeparator(std::wstring_view path)
{
    const std::size_t at = path.find_last_of(L"\\/");
    // "C:name" is a name in drive C's current folder.
    if (at == std::wstring_view::npos && path.size() >= 2 && path[1] == L':')
        return 1;
    return at;
}

std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t at = LastSeparator(path);
    if (at == std::wstring::npos)
        return L".";
    if (at == 1 && path[1] == L':')
        return path.substr(0, 2);
    return path.substr(0, at + 1);
}

std::wstring NameOf(const std::wstring& path)
{
    const std::size_t at = LastSeparator(path);
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

// The names Windows gives its devices in every folder, with or without an
// extension ("NUL", "nul.txt", "CON"). Writing to one writes to the device.
bool IsDeviceName(const std::wstring& path)
{
    if (path.starts_with(L"\\\\.\\"))
        return true;
    std::wstring name = NameOf(path);
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && (name.back() == L' ' || name.back() == L':'))
        name.pop_back();
    for (wchar_t& c : name)
        c = wchar_t(std::towupper(c));
    static constexpr std::wstring_view kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::find(std::begin(kDevices), std::end(kDevices), name) != std::end(kDevices))
        return true;
    return name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) && name[3] >= L'1'
        && name[3] <= L'9';
}

// A C library descriptor that owns the handle, for the byte streams'
// reads and writes (binary: no line ends or Ctrl-Z are touched).
int DescriptorOf(Handle& handle, int flags)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.Get()), flags | _O_BINARY);
    if (fd >= 0)
        handle.Release();
    return fd;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// The name of the file the handle is open on, links resolved. Names that
// need the "\\?\" prefix keep it, since MoveFileExW takes them as they are.
std::wstring FinalPathOf(HANDLE h)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(h, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(n);
    }
    // "\\?\C:\a" is "C:\a" where it is short enough to go without.
    if (path.starts_with(L"\\\\?\\") && path.size() < MAX_PATH && path.size() > 6 && path[5] == L':'
        && !path.starts_with(L"\\\\?\\UNC\\"))
        path.erase(0, 4);
    return path;
}

// When this process started, near enough: the time its static data was set
// up, as a file time.
const std::uint64_t kProcessStart = [] {
    FILETIME t;
    ::GetSystemTimeAsFileTime(&t);
    return (std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}();

// A name for the new file beside the target: a short piece of the target's
// name and a random part, so that it always fits, however long the target's
// name is.
constexpr wchar_t kTempLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempRandomLength = 6;
constexpr std::wstring_view kTempSuffix = L".new";

std::wstring TempNamePrefix(const std::wstring& targetName)
{
    constexpr std::size_t kKeep = 32;
    std::size_t keep = std::min(targetName.size(), kKeep);
    // Never half a surrogate pair.
    if (keep > 0 && keep < targetName.size() && targetName[keep] >= 0xDC00 && targetName[keep] <= 0xDFFF)
        --keep;
    return L"." + targetName.substr(0, keep) + L".";
}

std::wstring TempName(const std::wstring& targetName)
{
    thread_local std::mt19937 rng{std::random_device{}() ^ unsigned(::GetCurrentProcessId())};
    std::wstring name = TempNamePrefix(targetName);
    for (std::size_t i = 0; i < kTempRandomLength; ++i)
        name += kTempLetters[rng() % (std::size(kTempLetters) - 1)];
    return name.append(kTempSuffix);
}

// New files that a killed save left behind (folder ends in a separator). One that a running save still
// writes is open without delete sharing, so it cannot be removed here;
// those older than this process are removed.
void RemoveStaleTempFiles(const std::wstring& folder, const std::wstring& targetName)
{
    const std::wstring prefix = TempNamePrefix(targetName);
    const std::wstring pattern = folder + prefix + L"*" + std::wstring(kTempSuffix);
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring_view name = found.cFileName;
        const std::uint64_t written
            = (std::uint64_t(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
        if (name.size() == prefix.size() + kTempRandomLength + kTempSuffix.size()
            && (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0
            && written < kProcessStart)
            ::DeleteFileW((folder + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

} // namespace

FileReadStream::FileReadStream(const std::string& path, bool regularOnly, bool followLinks) : m_path(path)
{
    const std::wstring wide = WideName(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw StreamError(EISDIR, path);
    if (!followLinks && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        throw StreamError(ELOOP, path);
    if (regularOnly && IsDeviceName(wide))
        throw StreamError(EINVAL, path);
    Handle h(
        ::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid())
        throw StreamError(ErrnoOfLastError(), path);
    const DWORD type = ::GetFileType(h.Get());
    if (regularOnly && type != FILE_TYPE_DISK)
        throw StreamError(EINVAL, path);
    if (type == FILE_TYPE_DISK) {
        LARGE_INTEGER size;
        if (::GetFileSizeEx(h.Get(), &size))
            m_size = std::uint64_t(size.QuadPart);
    }
    m_fd = DescriptorOf(h, _O_RDONLY);
    if (m_fd < 0)
        throw StreamError(EMFILE, path);
}

FileReadStream::FileReadStream(int fd, std::string name) : m_path(std::move(name)), m_fd(fd), m_ownsFd(false)
{
    // A standard input that was closed has no handle, or one that names
    // nothing.
    const HANDLE h = HandleOf(m_fd);
    if (h == INVALID_HANDLE_VALUE || h == nullptr)
        throw StreamError(EBADF, m_path);
    const DWORD type = ::GetFileType(h);
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
        throw StreamError(EBADF, m_path);
    if (type == FILE_TYPE_DISK) {
        LARGE_INTEGER size, at{};
        LARGE_INTEGER zero{};
        if (::GetFileSizeEx(h, &size) && ::SetFilePointerEx(h, zero, &at, FILE_CURRENT))
            m_size = std::uint64_t(size.QuadPart - std::min(size.QuadPart, at.QuadPart));
    }
}

FileReadStream::~FileReadStream()
{
    if (m_fd >= 0 && m_ownsFd)
        ::_close(m_fd);
}

std::size_t FileReadStream::Read(void* data, std::size_t n)
{
    auto* p = static_cast<std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < n) {
        const unsigned piece = unsigned(std::min<std::size_t>(n - done, INT_MAX));
        const int got = ::_read(m_fd, p + done, piece);
        if (got < 0) {
            // The writing end of a pipe closed: that is its end.
            if (errno == EPIPE || ::GetLastError() == ERROR_BROKEN_PIPE)
                break;
            throw StreamError(errno, m_path);
        }
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    m_pos += done;
    return done;
}

FileWriteStream::FileWriteStream(
    const std::string& path, NonRegularTarget nonRegular, CommitSync sync, TargetAccess access)
    : m_path(path), m_sync(sync), m_access(access)
{
    const std::wstring wide = WideName(path);
    if (IsDeviceName(wide)) {
        if (nonRegular == NonRegularTarget::Refuse)
            throw StreamError(EINVAL, m_path);
        OpenInPlace(false);
        return;
    }
    std::wstring target = wide;
    DWORD kept = 0; // the old file's attributes that the new one takes over
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Nothing at the name (a dangling link is left to the rename, which
        // replaces the link itself).
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            throw StreamError(ErrnoOfWin32Error(error), m_path);
    } else {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            throw StreamError(EISDIR, m_path);
        if (access == TargetAccess::Private && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            throw StreamError(ELOOP, m_path);
        // Opened for DELETE, as the rename will need it: another program
        // that holds the file open without delete sharing refuses that now,
        // before anything is written, rather than at the end.
        Handle h(::CreateFileW(wide.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!h.Valid())
            throw StreamError(ErrnoOfLastError(), m_path);
        if (::GetFileType(h.Get()) != FILE_TYPE_DISK) {
            if (nonRegular == NonRegularTarget::Refuse)
                throw StreamError(EINVAL, m_path);
            OpenInPlace(false);
            return;
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (!::GetFileInformationByHandle(h.Get(), &info))
            throw StreamError(ErrnoOfLastError(), m_path);
        // A read-only file is protected from every user, as one without any
        // write bit is on Linux.
        if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            throw StreamError(EACCES, m_path);
        if (info.nNumberOfLinks > 1)
            throw StreamError(EMLINK, m_path);
        kept = info.dwFileAttributes
            & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        // The new file goes beside the file a link names, and the link stays.
        target = FinalPathOf(h.Get());
        if (target.empty())
            throw StreamError(ErrnoOfLastError(), m_path);
    }
    // The folder is opened once and held without delete sharing until the
    // stream ends: nobody can rename or remove it meanwhile, so the new file
    // and the target stay in the folder that was looked at.
    // (Listing it is access that sharing counts; reading its attributes
    // alone would not keep anyone out.)
    Handle folder(::CreateFileW(FolderOf(target).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.Valid())
        throw StreamError(ErrnoOfLastError(), m_path);
    std::wstring folderPath = FinalPathOf(folder.Get());
    if (folderPath.empty())
        throw StreamError(ErrnoOfLastError(), m_path);
    if (!IsSeparator(folderPath.back()))
        folderPath += L'\\';
    m_target = Utf8Name(folderPath + NameOf(target));
    m_dirFd = DescriptorOf(folder, _O_RDONLY);
    if (m_dirFd < 0)
        throw StreamError(EMFILE, m_path);
    OpenTemporary(nullptr);
    // A hidden or system file stays one. (Its access list is the folder's,
    // as for any new file there.)
    if (kept != 0) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = kept;
        (void)::SetFileInformationByHandle(HandleOf(m_fd), FileBasicInfo, &basic, sizeof basic);
    }
}

void FileWriteStream::OpenInPlace(bool)
{
    const std::wstring wide = WideName(m_path);
    Handle h(::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid())
        throw StreamError(ErrnoOfLastError(), m_path);
    // Replaced by a regular file meanwhile: writing over it in place would
    // not be atomic.
    if (::GetFileType(h.Get()) == FILE_TYPE_DISK && !IsDeviceName(wide))
        throw StreamError(EAGAIN, m_path);
    m_fd = DescriptorOf(h, _O_WRONLY);
    if (m_fd < 0)
        throw StreamError(EMFILE, m_path);
    m_inPlace = true;
}

void FileWriteStream::OpenTemporary(const struct stat*)
{
    const std::wstring target = WideName(m_target);
    const std::wstring folder = FolderOf(target);
    const std::wstring name = NameOf(target);
    RemoveStaleTempFiles(folder, name);
    for (unsigned attempt = 0;; ++attempt) {
        const std::wstring temp = folder + TempName(name);
        // No delete sharing: while this save runs, nobody removes its file.
        Handle h(::CreateFileW(
            temp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (h.Valid()) {
            m_tempName = Utf8Name(temp);
            m_fd = DescriptorOf(h, _O_WRONLY);
            if (m_fd < 0) {
                Discard();
                throw StreamError(EMFILE, m_path);
            }
            return;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS || attempt > 100) {
            Discard();
            throw StreamError(ErrnoOfWin32Error(error), m_path);
        }
    }
}

void FileWriteStream::Discard() noexcept
{
    if (m_fd >= 0) {
        ::_close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.empty()) {
        ::DeleteFileW(WideName(m_tempName).c_str());
        m_tempName.clear();
    }
    if (m_dirFd >= 0) {
        ::_close(m_dirFd);
        m_dirFd = -1;
    }
}

int WriteAllTo(int fd, const void* data, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        const unsigned piece = unsigned(std::min<std::size_t>(n, INT_MAX));
        const int put = ::_write(fd, p, piece);
        if (put < 0) {
            if (::GetLastError() == ERROR_NO_DATA || ::GetLastError() == ERROR_BROKEN_PIPE)
                return EPIPE;
            if (::GetLastError() == ERROR_DISK_FULL || ::GetLastError() == ERROR_HANDLE_DISK_FULL)
                return ENOSPC;
            return errno;
        }
        p += put;
        n -= std::size_t(put);
    }
    return 0;
}

void FileWriteStream::Commit()
{
    if (m_fd < 0)
        throw StreamError(EBADF, m_path);
    int err = 0;
    // Devices and pipes cannot be flushed; that is no failure.
    if (m_sync == CommitSync::ToDisk && !m_inPlace && !::FlushFileBuffers(HandleOf(m_fd)))
        err = ErrnoOfLastError();
    if (::_close(m_fd) != 0 && err == 0)
        err = errno;
    m_fd = -1;
    // One step from the old file to the new one. (ReplaceFileW would remove
    // a link's target, refuses relative names and leaves a file of its own
    // behind when it fails.)
    if (err == 0 && !m_inPlace
        && !::MoveFileExW(WideName(m_tempName).c_str(), WideName(m_target).c_str(),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        err = ErrnoOfLastError();
    if (err != 0) {
        Discard();
        throw StreamError(err, m_path);
    }
    m_tempName.clear();
    Discard();
    m_committed = true;
}
