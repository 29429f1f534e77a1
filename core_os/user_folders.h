#pragma once

#include <string>
#include <string_view>

// The folders a desktop user's files go to when the program's own folder
// cannot take them, after the freedesktop.org base-directory rules.

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (the
// password database's home when HOME is unset); empty when neither is known.
std::string UserConfigHome();

// $XDG_RUNTIME_DIR when it is an absolute path; empty otherwise.
std::string UserRuntimeDir();

// $TMPDIR when it is an absolute path, else "/tmp".
std::string TempFolderRoot();

// Whether this process may create and replace files in the folder.
bool IsWritableFolder(const std::string& folder);

// Whether the folder belongs to this process's user alone: owned by the
// user, writable by no group and no other user, and writable by this
// process. Only such a folder is safe for files whose names others know
// (nobody else can plant a link or a file there).
bool IsPrivateFolder(const std::string& folder);

// Whether this process runs as the superuser (root), who owns every system
// folder: a folder of its own says nothing of whose copy a program is.
bool RunsAsRoot();

// Whether the folder is one the system installs programs into: the build's
// configured binary folder or the package's. Compared after resolving
// links.
bool IsSystemBinaryFolder(const std::string& folder);

// Whether a running program may keep its settings and preview files beside
// its executable: a private folder that is not a system binary folder, and
// never for root.
bool MayWriteBesideExecutable(std::string_view exePath);

// Creates the folder and any missing parents with the given mode (before
// the umask); true when the folder exists afterwards.
bool MakeFolders(const std::string& folder, unsigned mode);
