#pragma once

#include "core_os/file_stream.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Our own initialization-file functions: "[section]" lines and key=value
// lines, read and written the way the Windows functions treat a file that
// either side wrote or a user edited by hand. Section and key names match
// character by character without regard to ASCII case (the trail byte of a
// double-byte character is never case-folded); blanks around names (in the
// file and in the arguments) and around values are ignored; a value in
// matching double or single quotes reads without them. Lines end in CR LF,
// LF or a lone CR on reading and are written with CR LF; a write keeps every
// line it does not change byte for byte, puts a new key at the end of its
// section and a new section at the end of the file, and replaces the file
// atomically. A UTF-8 byte-order mark at the start is skipped and kept; a
// file that starts with a UTF-16 byte-order mark (either byte order) is
// read as UTF-16 text converted to the code page and written back as
// UTF-16 in the same byte order (a write to one that ends in an odd byte
// fails and leaves it as it was). Writes are serialised between processes
// through a lock file beside the file (its path and ".lock"), so that two
// processes writing at once lose no key. The access of every function is
// that of the file: a private one (the program's own file at a name others
// may know) is neither read nor written through a link at its name.

inline constexpr std::size_t kIniStringBufferSize = 4096;

// One change of a file: a key's new value, or without a key the removal of
// the whole section.
struct IniEdit
{
    std::string section;
    std::optional<std::string> key;
    std::string value;
};

// The value, at most kIniStringBufferSize - 1 bytes (so is the default);
// the default without its trailing blanks when the file, the section or the
// key is missing. A value ends at a zero byte, as a C string would. The
// pending edits, not yet written, are read as if they had been.
std::string IniGetString(std::string_view section, std::string_view key, std::string_view def, const std::string& path,
    TargetAccess access = TargetAccess::Shared, std::span<const IniEdit> pending = {});

// The default when the key is missing or its value empty; otherwise an
// optional sign and the decimal digits up to the first other character,
// wrapping modulo 2^32 (no digits read as 0).
int IniGetInt(std::string_view section, std::string_view key, int def, const std::string& path,
    TargetAccess access = TargetAccess::Shared, std::span<const IniEdit> pending = {});

// Sets the key's value. False when the file cannot be read or written, or
// when a name or the value would break the line structure (a line break, a
// '=' or ']' in a name, a name starting with '[' or ';'); the file is then
// left as it was.
bool IniWriteString(std::string_view section, std::string_view key, std::string_view value, const std::string& path,
    TargetAccess access = TargetAccess::Shared);

// Removes the section with all its lines. True also when there is no such
// section or no file.
bool IniDeleteSection(std::string_view section, const std::string& path, TargetAccess access = TargetAccess::Shared);

// Whether the edit's names and value can be written (see IniWriteString).
bool IniIsWritableEdit(const IniEdit& edit);

// Makes the edits in their order in one read-modify-write under the lock:
// the file is replaced once, so it holds all of them or, when anything
// fails (false), none. An edit that cannot be written fails them all
// before the file is touched. With error, the errno of the failure goes
// there (0 on success; EINVAL for an edit that cannot be written, EILSEQ
// for a file that cannot be written back in its encoding).
bool IniApplyEdits(std::span<const IniEdit> edits, const std::string& path, TargetAccess access = TargetAccess::Shared,
    int* error = nullptr);
