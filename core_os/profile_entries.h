#pragma once

#include "core_os/settings_store.h"

#include <string>
#include <string_view>
#include <vector>

// Two shapes of values in a settings section that the program hands its own
// names for.

// A list under numbered keys: the key of entry i (from 1) is keyFormat with
// its first "%d" replaced by i. A missing or empty key is an empty entry.
std::vector<std::string> ReadNumberedEntries(
    const CSettingsStore& store, std::string_view section, std::string_view keyFormat, int count);
// Deletes the section, then writes each non-empty entry under its key.
void WriteNumberedEntries(const CSettingsStore& store, std::string_view section, std::string_view keyFormat,
    const std::vector<std::string>& entries);

// An integer whose absence means 0: written only when it is not 0.
int ReadUnlessZero(const CSettingsStore& store, std::string_view section, std::string_view key);
void WriteUnlessZero(const CSettingsStore& store, std::string_view section, std::string_view key, int value);
