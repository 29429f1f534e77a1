/*
 * Keeps settings as text in one initialization file and works out where that file lies. Integers
 * are written in decimal, and bytes as letter pairs that EncodeProfileBinary makes and
 * DecodeProfileBinary turns back. The store's methods differ only in this conversion and pass
 * m_path on with each call. ChooseSettingsFilePath uses no store: it only yields a path.
 */
#include "core_system/settings_store.h"

#include "core_base/paths.h"
#include "core_system/ini_file.h"
#include "core_system/user_folders.h"

int CSettingsStore::GetProfileInt(std::string_view section, std::string_view key, int def) const
{
    return IniGetInt(section, key, def, m_path);
}

bool CSettingsStore::WriteProfileInt(std::string_view section, std::string_view key, int value) const
{
    return IniWriteString(section, key, std::to_string(value), m_path);
}

std::string CSettingsStore::GetProfileString(std::string_view section, std::string_view key, std::string_view def) const
{
    return IniGetString(section, key, def, m_path);
}

bool CSettingsStore::WriteProfileString(
    std::string_view section, std::optional<std::string_view> key, std::string_view value) const
{
    // Only an absent key deletes, and value is then ignored; a key that is present but empty still
    // goes to the write.
    if (!key)
        return IniDeleteSection(section, m_path);
    return IniWriteString(section, *key, value, m_path);
}

std::optional<std::vector<std::uint8_t>> CSettingsStore::GetProfileBinary(
    std::string_view section, std::string_view key) const
{
    std::string letters = GetProfileString(section, key, "");
    // Data of no bytes encodes to an empty string, so it reads back as absent, not as an empty
    // vector.
    if (letters.empty())
        return std::nullopt;
    return DecodeProfileBinary(letters);
}

bool CSettingsStore::WriteProfileBinary(
    std::string_view section, std::string_view key, std::span<const std::uint8_t> data) const
{
    return IniWriteString(section, key, EncodeProfileBinary(data), m_path);
}

std::string EncodeProfileBinary(std::span<const std::uint8_t> data)
{
    std::string out;
    out.reserve(data.size() * 2);
    for (std::uint8_t b : data) {
        // Low half first: 0x3C becomes "MD", 'A' + 12 and then 'A' + 3.
        out += char('A' + (b & 0x0F));
        out += char('A' + (b >> 4));
    }
    return out;
}

std::vector<std::uint8_t> DecodeProfileBinary(std::string_view letters)
{
    std::vector<std::uint8_t> out(letters.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Unsigned, so a character below 'A' wraps around without undefined behaviour; "MD" gives
        // 3 * 16 + 12 = 0x3C.
        unsigned low = unsigned(std::uint8_t(letters[2 * i])) - 'A';
        unsigned high = unsigned(std::uint8_t(letters[2 * i + 1])) - 'A';
        out[i] = std::uint8_t(high * 16u + low);
    }
    return out;
}

std::optional<std::string> SettingsFilePath(std::string_view exePath) { return SiblingOfExecutable(exePath, ".ini"); }

std::optional<std::string> ChooseSettingsFilePath(
    std::string_view exePath, std::string_view folderName, std::string_view fileName)
{
    std::optional<std::string> beside = SettingsFilePath(exePath);
    if (beside && IsWritableFolder(RemoveFileSpec(exePath)))
        return beside;
    const std::string config = UserConfigHome();
    // With no second place to offer, the path beside the executable is returned even if its folder
    // is not writable.
    if (config.empty() || fileName.empty())
        return beside;
    const std::string folder = PathAppend(config, folderName);
    // A folder that cannot be made leaves the writes to fail quietly, as
    // for any settings file that cannot be written.
    MakeFolders(folder, 0700);
    return PathAppend(folder, fileName);
}
