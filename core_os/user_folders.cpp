#include "core_os/user_folders.h"

#include "core_base/paths.h"

bool MayWriteBesideExecutable(std::string_view exePath)
{
    // Root owns every system folder, so a folder of root's alone says
    // nothing of whose copy this is: root's files go to its own folders.
    if (exePath.empty() || RunsAsRoot())
        return false;
    const std::string folder = RemoveFileSpec(exePath);
    return IsPrivateFolder(folder) && !IsSystemBinaryFolder(folder);
}
