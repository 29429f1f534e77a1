#pragma once

#include <string>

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

// Creates the folder and any missing parents with the given mode (before
// the umask); true when the folder exists afterwards.
bool MakeFolders(const std::string& folder, unsigned mode);
