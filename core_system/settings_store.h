#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The program's remembered settings: profile operations over one
// initialization file. Every operation goes to the file; the store keeps
// nothing but the path. Strings are bytes, paths the file system's bytes.
class CSettingsStore
{
public:
    explicit CSettingsStore(std::string path) : m_path(std::move(path)) { }

    const std::string& GetPath() const { return m_path; }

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
    std::string m_path;
};

// Two letters per byte: 'A' + the low four bits, then 'A' + the high four.
std::string EncodeProfileBinary(std::span<const std::uint8_t> data);
// length / 2 bytes, letters not validated (any character decodes by the same
// arithmetic, modulo 256); an odd last letter is ignored.
std::vector<std::uint8_t> DecodeProfileBinary(std::string_view letters);

// The executable's path with the extension ".ini"; none where that would be
// the executable itself or the path is unknown.
std::optional<std::string> SettingsFilePath(std::string_view exePath);

// Where a running program keeps its settings: SettingsFilePath when the
// executable's folder can be written (the portable case); otherwise
// fileName in the folder folderName of the user's configuration folder
// (UserConfigHome), which is created (mode 0700) when missing. None when
// neither place is known.
std::optional<std::string> ChooseSettingsFilePath(
    std::string_view exePath, std::string_view folderName, std::string_view fileName);
