/*
 * Permits writing beside the executable only in a private folder that holds no system binaries.
 */
#include "core_system/user_folders.h"

#include "core_base/paths.h"

bool MayWriteBesideExecutable(std::string_view exePath)
{
    if (exePath.empty())
        return false;
    const std::string folder = RemoveFileSpec(exePath);
    return IsPrivateFolder(folder) && !IsSystemBinaryFolder(folder);
}
