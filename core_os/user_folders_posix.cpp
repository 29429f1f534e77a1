/*
 * Finds the user's folders from the environment and the password database, and judges folders by
 * their owner, mode bits and resolved path. The checks look at the file system afresh on each call
 * and keep no state, so an answer holds just for the moment it was given.
 */
#include "core_base/paths.h"
#include "core_os/install_dirs.h"
#include "core_os/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A relative or empty value counts as unset, so callers need a single test for emptiness.
std::string AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return {};
    return value;
}

} // namespace

std::string UserConfigHome()
{
    std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
    if (!config.empty())
        return config;
    std::string home = AbsoluteEnv("HOME");
    if (home.empty()) {
        // Also used when HOME is relative. The entry lies in storage the C library may reuse, so
        // the path is copied at once.
        if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
            home = pw->pw_dir;
    }
    return home.empty() ? std::string() : PathAppend(home, ".config");
}

std::string UserRuntimeDir() { return AbsoluteEnv("XDG_RUNTIME_DIR"); }

std::string TempFolderRoot()
{
    std::string tmp = AbsoluteEnv("TMPDIR");
    return tmp.empty() ? std::string("/tmp") : tmp;
}

bool IsWritableFolder(const std::string& folder)
{
    struct stat st;
    // Creating a file in a folder needs search permission as well as write permission, hence both
    // W_OK and X_OK.
    return !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
        && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool IsPrivateFolder(const std::string& folder)
{
    struct stat st;
    // Mode 0755 passes; 0775 fails because the group may write.
    return IsWritableFolder(folder) && ::stat(folder.c_str(), &st) == 0 && st.st_uid == ::geteuid()
        && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool RunsAsRoot() { return ::geteuid() == 0; }

bool IsSystemBinaryFolder(const std::string& folder)
{
    auto real = [](const std::string& path) {
        std::unique_ptr<char, decltype(&std::free)> r(::realpath(path.c_str(), nullptr), &std::free);
        // A path that cannot be resolved is compared as it was given.
        return r ? std::string(r.get()) : path;
    };
    const std::string resolved = real(folder);
    for (const char* system : {kInstallBinFolder, kPackageBinFolder})
        if (system[0] == '/' && real(system) == resolved)
            return true;
    return false;
}

bool MakeFolders(const std::string& folder, unsigned mode)
{
    if (folder.empty())
        return false;
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = RemoveFileSpec(folder);
    // Parents are made first, from the top down; the comparison with folder ends the recursion at
    // a path that is its own parent.
    if (!parent.empty() && parent != folder && !MakeFolders(parent, mode))
        return false;
    // EEXIST covers another process making the folder between the stat and this call.
    return ::mkdir(folder.c_str(), mode) == 0 || errno == EEXIST;
}
