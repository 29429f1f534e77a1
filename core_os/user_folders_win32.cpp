#include "core_base/paths.h"
#include "core_os/user_folders.h"
#include "core_os/win32_names.h"

#include <cstdlib>
#include <windows.h>

namespace {

std::string Environment(const wchar_t* name)
{
    const wchar_t* value = ::_wgetenv(name);
    return value ? Utf8Name(value) : std::string();
}

bool IsFolder(const std::string& folder)
{
    const DWORD attributes = ::GetFileAttributesW(WideName(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

// The user's roaming application data, where Windows programs keep their
// settings.
std::string UserConfigHome()
{
    std::string config = Environment(L"APPDATA");
    if (!config.empty())
        return config;
    const std::string profile = Environment(L"USERPROFILE");
    return profile.empty() ? std::string() : PathAppend(profile, "AppData\\Roaming");
}

// Windows has no per-session runtime folder.
std::string UserRuntimeDir() { return {}; }

std::string TempFolderRoot()
{
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH)
        return "C:\\Windows\\Temp";
    std::wstring folder(buffer, n);
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return Utf8Name(folder);
}

bool IsWritableFolder(const std::string& folder) { return !folder.empty() && IsFolder(folder); }

// Who else may write a folder is a matter of its access list, which this
// layer does not read: no folder counts as the user's alone.
bool IsPrivateFolder(const std::string&) { return false; }

// An administrator's folders are told apart by their access lists, which
// this layer does not read (no folder is private here anyway).
bool RunsAsRoot() { return false; }

// The build's install folders are Linux paths.
bool IsSystemBinaryFolder(const std::string&) { return false; }

bool MakeFolders(const std::string& folder, unsigned)
{
    if (folder.empty())
        return false;
    if (IsFolder(folder))
        return true;
    const std::string parent = RemoveFileSpec(folder);
    if (!parent.empty() && parent != folder && !MakeFolders(parent, 0))
        return false;
    return ::CreateDirectoryW(WideName(folder).c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}
