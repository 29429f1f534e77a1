#pragma once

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
// private folder under the temporary folder.
class PreviewFileClaim
{
public:
    explicit PreviewFileClaim(std::string_view exePath);
    // Releases the lock, or removes the file of this copy's own and its
    // private folder.
    ~PreviewFileClaim();
    PreviewFileClaim(const PreviewFileClaim&) = delete;
    PreviewFileClaim& operator=(const PreviewFileClaim&) = delete;

    // Empty when no place for a preview file could be found.
    const std::string& Path() const { return m_path; }
    // Whether the file is this copy's own rather than the one beside the
    // executable.
    bool IsPrivate() const { return m_lockFd < 0 && !m_path.empty(); }

private:
    bool ClaimBesideExecutable(std::string_view exePath);
    void ClaimPrivateFile(std::string_view exePath);

    std::string m_path;
    int m_lockFd = -1;
    std::string m_privateFolder;
};
