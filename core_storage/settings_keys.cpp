/*
 * Converts settings between typed values and the entries of a CSettingsStore. Colours, fonts and
 * the window placement are kept as fixed-size binary blocks; their readers go through
 * ReadBinaryOfSize, so a missing or short entry comes back as nullopt and the fallback is left to
 * the caller. Integers and recent paths pass a default to the store instead. Nothing is cached
 * here, so every read or write goes to the store it is given.
 */
#include "core_storage/settings_keys.h"

#include "core_base/code_page.h"
#include "core_base/point_font.h"

#include <cstdio>

namespace settings {

LOGFONT DefaultEditorFont(int logPixelsY)
{
    return MakePointFont(kDefaultEditorFontTenths, kDefaultEditorFontFace, logPixelsY);
}

LOGFONT DefaultPreviewFont(int logPixelsY)
{
    // The face constant is UTF-8, but the font takes its face name as CP932 bytes.
    return MakePointFont(kDefaultPreviewFontTenths, Cp932FromUtf8(kDefaultPreviewFontFaceUtf8), logPixelsY);
}

std::optional<std::vector<std::uint8_t>> ReadBinaryOfSize(
    const CSettingsStore& store, std::string_view section, std::string_view key, std::size_t size)
{
    auto bytes = store.GetProfileBinary(section, key);
    // Only shorter data is refused; longer data is cut to size below. Callers decode from the bare
    // pointer, so this is their only length check.
    if (!bytes || bytes->size() < size)
        return std::nullopt;
    bytes->resize(size);
    return bytes;
}

std::optional<std::array<COLORREF, 4>> ReadCornerColors(const CSettingsStore& store)
{
    auto bytes = ReadBinaryOfSize(store, kSectionSettings, kKeyColors, kColorsSize);
    if (!bytes)
        return std::nullopt;
    std::array<COLORREF, 4> colors;
    // Corner i takes the four bytes from 4 * i, so corner 2 sits at offsets 8 to 11.
    // WriteCornerColors must keep the same layout.
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = GetLE32(bytes->data() + 4 * i);
    return colors;
}

void WriteCornerColors(const CSettingsStore& store, const std::array<COLORREF, 4>& colors)
{
    std::array<std::uint8_t, kColorsSize> bytes;
    for (std::size_t i = 0; i < colors.size(); ++i)
        PutLE32(bytes.data() + 4 * i, colors[i]);
    store.WriteProfileBinary(kSectionSettings, kKeyColors, bytes);
}

std::optional<LOGFONT> ReadFont(const CSettingsStore& store, std::string_view section)
{
    auto bytes = ReadBinaryOfSize(store, section, kKeyFont, kFontSize);
    if (!bytes)
        return std::nullopt;
    return LogFontFromBytes(bytes->data());
}

void WriteFont(const CSettingsStore& store, std::string_view section, const LOGFONT& font)
{
    store.WriteProfileBinary(section, kKeyFont, LogFontToBytes(font));
}

std::optional<WINDOWPLACEMENT> ReadWindowPlacement(const CSettingsStore& store)
{
    auto bytes = ReadBinaryOfSize(store, kSectionSettings, kKeyWindow, kWindowSize);
    if (!bytes)
        return std::nullopt;
    return WindowPlacementFromBytes(bytes->data());
}

void WriteWindowPlacement(const CSettingsStore& store, const WINDOWPLACEMENT& placement)
{
    store.WriteProfileBinary(kSectionSettings, kKeyWindow, WindowPlacementToBytes(placement));
}

COLORREF ReadBgColor(const CSettingsStore& store)
{
    return COLORREF(store.GetProfileInt(kSectionHtml, kKeyBgColor, int(kDefaultBgColor)));
}

void WriteBgColor(const CSettingsStore& store, COLORREF color)
{
    store.WriteProfileInt(kSectionHtml, kKeyBgColor, int(color));
}

namespace {

std::string RecentFileKey(int i)
{
    char key[16];
    std::snprintf(key, sizeof key, kRecentFileKeyFormat, i);
    return key;
}

} // namespace

RecentFileList ReadRecentFiles(const CSettingsStore& store)
{
    RecentFileList files;
    // Keys count from 1 and the array from 0: files[0] comes from number 1.
    for (int i = 1; i <= kRecentFileCount; ++i)
        files[std::size_t(i - 1)] = store.GetProfileString(kSectionRecentFiles, RecentFileKey(i), "");
    return files;
}

void WriteRecentFiles(const CSettingsStore& store, const RecentFileList& files)
{
    store.WriteProfileString(kSectionRecentFiles, std::nullopt, "");
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const std::string& path = files[std::size_t(i - 1)];
        // Empty slots are skipped without renumbering: with files[1] empty, files[2] still goes
        // under number 3.
        if (!path.empty())
            store.WriteProfileString(kSectionRecentFiles, RecentFileKey(i), path);
    }
}

int ReadPreviewPages(const CSettingsStore& store)
{
    return store.GetProfileInt(kSectionSettings, kKeyPreviewPages, kDefaultPreviewPages);
}

void WritePreviewPages(const CSettingsStore& store, int pages)
{
    // Zero is not stored; the call then leaves any earlier entry as it was.
    if (pages != 0)
        store.WriteProfileInt(kSectionSettings, kKeyPreviewPages, pages);
}

} // namespace settings
