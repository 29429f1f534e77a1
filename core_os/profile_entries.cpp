/*
 * Maps lists and integers onto keys of one settings section, going through the store for every
 * read and write. An entry's position in the list is carried by its key alone.
 */
#include "core_os/profile_entries.h"

#include <optional>

namespace {

// "Item%d" with 3 gives "Item3"; a format without "%d" comes back unchanged, the same key for
// every number.
std::string EntryKey(std::string_view keyFormat, int number)
{
    std::string key(keyFormat);
    if (const auto at = key.find("%d"); at != std::string::npos)
        key.replace(at, 2, std::to_string(number));
    return key;
}

} // namespace

std::vector<std::string> ReadNumberedEntries(
    const CSettingsStore& store, std::string_view section, std::string_view keyFormat, int count)
{
    std::vector<std::string> entries;
    for (int i = 1; i <= count; ++i)
        entries.push_back(store.GetProfileString(section, EntryKey(keyFormat, i), ""));
    return entries;
}

void WriteNumberedEntries(const CSettingsStore& store, std::string_view section, std::string_view keyFormat,
    const std::vector<std::string>& entries)
{
    // The deletion must come first: it clears keys left by a longer list. Then {"a", "", "c"}
    // writes keys 1 and 3, and reading three entries restores the gap.
    store.WriteProfileString(section, std::nullopt, "");
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].empty())
            store.WriteProfileString(section, EntryKey(keyFormat, int(i) + 1), entries[i]);
}

int ReadUnlessZero(const CSettingsStore& store, std::string_view section, std::string_view key)
{
    return store.GetProfileInt(section, key, 0);
}

void WriteUnlessZero(const CSettingsStore& store, std::string_view section, std::string_view key, int value)
{
    if (value != 0)
        store.WriteProfileInt(section, key, value);
}
