#pragma once

#include <optional>
#include <string>
#include <string_view>

// Path editing in the spirit of the shell's path functions. On Windows
// both "\\" and "/" separate a path's parts; elsewhere only "/" does (a
// backslash is a character of a file name there).

#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "\\/";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

// The position of the path's last separator, or npos.
inline std::size_t LastSeparator(std::string_view path) { return path.find_last_of(kPathSeparators); }

// Replaces the extension of the path's file name (from its last dot on) by
// ext, which includes its dot; a file name without a dot gets ext appended.
// A dot in a folder name is not an extension.
std::string RenameExtension(std::string_view path, std::string_view ext);

// The path with its last component removed ("/a/b/c" gives "/a/b", "/c"
// gives "/"; on Windows "C:\\a\\b.exe" gives "C:\\a" and "C:\\b.exe" gives
// "C:\\").
std::string RemoveFileSpec(std::string_view path);

// folder + "/" + name, without doubling a separator.
std::string PathAppend(std::string_view folder, std::string_view name);

// The file that stands beside the executable under its name with another
// extension (".ini", ".tmp"). Never the executable itself: where the rule
// would give the executable's own path, there is no such file.
std::optional<std::string> SiblingOfExecutable(std::string_view exePath, std::string_view ext);
