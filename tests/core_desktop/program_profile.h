#pragma once

#include "core_desktop/settings_keys.h"
#include "core_os/profile_entries.h"

#include <string>
#include <vector>

// The recent files and the preview pages under the program's keys, read and
// written by the code that the application's standard profile settings run.
namespace settings {

using RecentFileList = std::vector<std::string>;

inline RecentFileList ReadRecentFiles(const CSettingsStore& store)
{
    return ReadNumberedEntries(store, kSectionRecentFiles, kRecentFileKeyFormat, kRecentFileCount);
}
inline void WriteRecentFiles(const CSettingsStore& store, const RecentFileList& files)
{
    WriteNumberedEntries(store, kSectionRecentFiles, kRecentFileKeyFormat, files);
}
inline int ReadPreviewPages(const CSettingsStore& store)
{
    return ReadUnlessZero(store, kSectionSettings, kKeyPreviewPages);
}
inline void WritePreviewPages(const CSettingsStore& store, int pages)
{
    WriteUnlessZero(store, kSectionSettings, kKeyPreviewPages, pages);
}

} // namespace settings
