#pragma once

#include "core_os/file_identity.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The preview file that one running copy of the program uses, held for the
// copy's lifetime. The file beside the executable (TempPreviewPath) is taken
// when the program may write there (MayWriteBesideExecutable: a folder of
// the user's alone, not a system binary folder) and no other running copy
// holds it: a lock
// on that folder marks the holder, so two copies never write or delete each
// other's page. Otherwise the copy gets a file of its own,
// readable by its user alone (mode 0600): in $XDG_RUNTIME_DIR, or in a
// private folder under the temporary folder. The copy removes only the file
// it made: the one whose identity it noted from its own descriptor, never
// whatever else stands at the path (a device, another user's file, a page
// left by an earlier run).
class PreviewFileClaim
{
public:
    explicit PreviewFileClaim(std::string_view exePath);
    // Removes the copy's own file (and its private folder), then releases
    // the lock.
    ~PreviewFileClaim();
    PreviewFileClaim(const PreviewFileClaim&) = delete;
    PreviewFileClaim& operator=(const PreviewFileClaim&) = delete;

    // Empty when no place for a preview file could be found.
    const std::string& Path() const { return m_path; }
    // Whether the file is this copy's own rather than the one beside the
    // executable.
    bool IsPrivate() const { return m_lockFd < 0 && !m_path.empty(); }

    // The file now at Path() is the one this copy wrote there (its page, put
    // in place). Safe from any thread.
    void NoteWritten(const FileIdentity& identity);
    // Removes the file at Path() when it is the one last noted, and forgets
    // it; anything else there stays. 0, or the errno of a removal that
    // failed.
    int RemoveOwnFile();

private:
    bool ClaimBesideExecutable(std::string_view exePath);
    void ClaimPrivateFile(std::string_view exePath);

    std::string m_path;
    int m_lockFd = -1;
    std::string m_privateFolder;
    std::mutex m_mutex; // the page is written on a thread of the writer's own
    std::optional<FileIdentity> m_written;
};
