#pragma once

#include "core_os/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The program's remembered settings: profile operations over one
// initialization file. Every operation goes to the file, apart from writes
// held back for one replacement of the file; the store keeps nothing else
// but the path. Strings are bytes, paths the file system's bytes.
class CSettingsStore
{
public:
    explicit CSettingsStore(std::string path, TargetAccess access = TargetAccess::Shared)
        : m_path(std::move(path)), m_access(access)
    { }

    const std::string& GetPath() const { return m_path; }
    TargetAccess GetAccess() const { return m_access; }

    // From here to CommitHeldWrites the writes are kept and reach the file
    // together, in one read-modify-write under the file's lock: the file is
    // replaced once, so a process killed before or during it leaves the
    // old settings whole, and of two processes the one that commits last
    // decides every key it writes. Reads in between see the held writes.
    void HoldWrites();
    // Writes what was held (false when the file could not be written, with
    // the errno of the failure in error when given) and goes back to
    // writing each change at once.
    bool CommitHeldWrites(int* error = nullptr);
    bool IsHoldingWrites() const { return m_held.has_value(); }

    int GetProfileInt(std::string_view section, std::string_view key, int def) const;
    bool WriteProfileInt(std::string_view section, std::string_view key, int value) const;

    // At most 4095 bytes.
    std::string GetProfileString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    // Without a key (std::nullopt) the whole section is deleted.
    bool WriteProfileString(
        std::string_view section, std::optional<std::string_view> key, std::string_view value) const;

    // Absent when the key is missing or its value empty.
    std::optional<std::vector<std::uint8_t>> GetProfileBinary(std::string_view section, std::string_view key) const;
    bool WriteProfileBinary(std::string_view section, std::string_view key, std::span<const std::uint8_t> data) const;

private:
    bool Write(IniEdit edit) const;
    std::span<const IniEdit> Held() const;

    std::string m_path;
    TargetAccess m_access = TargetAccess::Shared;
    // The writes are const, as the store holds no settings of its own: the
    // held edits belong to the file, not to the store's value.
    mutable std::optional<std::vector<IniEdit>> m_held;
};

// Two letters per byte: 'A' + the low four bits, then 'A' + the high four.
std::string EncodeProfileBinary(std::span<const std::uint8_t> data);
// length / 2 bytes, letters not validated (any character decodes by the same
// arithmetic, modulo 256); an odd last letter is ignored.
std::vector<std::uint8_t> DecodeProfileBinary(std::string_view letters);

// The executable's path with the extension ".ini"; none where that would be
// the executable itself or the path is unknown.
std::optional<std::string> SettingsFilePath(std::string_view exePath);

// Where a running program keeps its settings: SettingsFilePath, a private
// file, when the program may write beside its executable
// (MayWriteBesideExecutable, the portable case); otherwise fileName in the
// folder folderName of the user's configuration folder (UserConfigHome),
// which is created (mode 0700) when missing. None when neither place is
// known.
struct SettingsLocation
{
    std::string path;
    TargetAccess access = TargetAccess::Shared;
    bool operator==(const SettingsLocation&) const = default;
};
std::optional<SettingsLocation> ChooseSettingsFilePath(
    std::string_view exePath, std::string_view folderName, std::string_view fileName);
