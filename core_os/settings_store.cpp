/*
 * Turns typed profile calls into string reads and edits of one initialization file, and chooses
 * where that file lies. Integers and binary data become text first, so every change passes through
 * Write, which either applies it at once or appends it to m_held. Reads hand the held edits to the
 * file functions, and CommitHeldWrites applies them as one batch.
 */
#include "core_os/settings_store.h"

#include "core_base/paths.h"
#include "core_os/ini_file.h"
#include "core_os/user_folders.h"

void CSettingsStore::HoldWrites()
{
    // A second call while holding keeps the edits already collected.
    if (!m_held)
        m_held.emplace();
}

bool CSettingsStore::CommitHeldWrites(int* error)
{
    if (error)
        *error = 0;
    if (!m_held)
        return true;
    // The edits are taken out and the hold ended before the file is touched, so a failed commit
    // drops them and later writes go straight to the file.
    const std::vector<IniEdit> edits = std::move(*m_held);
    m_held.reset();
    return edits.empty() || IniApplyEdits(edits, m_path, m_access, error);
}

std::span<const IniEdit> CSettingsStore::Held() const
{
    // The span points into m_held, so it must not be kept across a further write or a commit.
    return m_held ? std::span<const IniEdit>(*m_held) : std::span<const IniEdit>();
}

bool CSettingsStore::Write(IniEdit edit) const
{
    if (!m_held)
        return IniApplyEdits({&edit, 1}, m_path, m_access);
    // Checked now because one unwritable edit would make IniApplyEdits refuse the whole batch at
    // commit; the caller learns at once which write was refused.
    if (!IniIsWritableEdit(edit))
        return false;
    m_held->push_back(std::move(edit));
    return true;
}

int CSettingsStore::GetProfileInt(std::string_view section, std::string_view key, int def) const
{
    return IniGetInt(section, key, def, m_path, m_access, Held());
}

bool CSettingsStore::WriteProfileInt(std::string_view section, std::string_view key, int value) const
{
    return WriteProfileString(section, key, std::to_string(value));
}

std::string CSettingsStore::GetProfileString(std::string_view section, std::string_view key, std::string_view def) const
{
    return IniGetString(section, key, def, m_path, m_access, Held());
}

bool CSettingsStore::WriteProfileString(
    std::string_view section, std::optional<std::string_view> key, std::string_view value) const
{
    if (!key)
        return Write({std::string(section), std::nullopt, {}});
    // The edit owns copies of the strings, since a held edit outlives the caller's views.
    return Write({std::string(section), std::string(*key), std::string(value)});
}

std::optional<std::vector<std::uint8_t>> CSettingsStore::GetProfileBinary(
    std::string_view section, std::string_view key) const
{
    // The empty default makes a missing key and an empty value look alike. Strings end at 4095
    // bytes, so at most 2047 data bytes come back.
    std::string letters = GetProfileString(section, key, "");
    if (letters.empty())
        return std::nullopt;
    return DecodeProfileBinary(letters);
}

bool CSettingsStore::WriteProfileBinary(
    std::string_view section, std::string_view key, std::span<const std::uint8_t> data) const
{
    return WriteProfileString(section, key, EncodeProfileBinary(data));
}

std::string EncodeProfileBinary(std::span<const std::uint8_t> data)
{
    std::string out;
    out.reserve(data.size() * 2);
    for (std::uint8_t b : data) {
        // The low half goes first: 0x1F becomes "PB", and decoding gives 1 * 16 + 15 = 0x1F again.
        out += char('A' + (b & 0x0F));
        out += char('A' + (b >> 4));
    }
    return out;
}

std::vector<std::uint8_t> DecodeProfileBinary(std::string_view letters)
{
    std::vector<std::uint8_t> out(letters.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned low = unsigned(std::uint8_t(letters[2 * i])) - 'A';
        unsigned high = unsigned(std::uint8_t(letters[2 * i + 1])) - 'A';
        out[i] = std::uint8_t(high * 16u + low);
    }
    return out;
}

std::optional<std::string> SettingsFilePath(std::string_view exePath) { return SiblingOfExecutable(exePath, ".ini"); }

std::optional<SettingsLocation> ChooseSettingsFilePath(
    std::string_view exePath, std::string_view folderName, std::string_view fileName)
{
    const std::optional<std::string> beside = SettingsFilePath(exePath);
    if (beside && MayWriteBesideExecutable(exePath))
        return SettingsLocation{*beside, TargetAccess::Private};
    // Reached also when no name beside the executable exists, not just when its folder is
    // unsuitable.
    const std::string config = UserConfigHome();
    if (config.empty() || fileName.empty())
        return std::nullopt;
    const std::string folder = PathAppend(config, folderName);
    // A folder that cannot be made leaves the writes to fail quietly, as
    // for any settings file that cannot be written.
    MakeFolders(folder, 0700);
    return SettingsLocation{PathAppend(folder, fileName), TargetAccess::Shared};
}
