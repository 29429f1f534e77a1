/*
 * Converts between typed settings (fonts, corner colours, window placement, background colour) and
 * the form in which the settings store keeps them. Binary values come in through ReadBinaryOfSize,
 * which fixes their length before they are decoded. Those readers hand back nullopt and leave the
 * choice of a default to the caller, while ReadBgColor falls back to its own default.
 */
#include "core_desktop/settings_keys.h"

#include "core_base/point_font.h"
#include "core_text/code_page.h"

namespace settings {

LOGFONT DefaultEditorFont(int logPixelsY)
{
    return MakePointFont(kDefaultEditorFontTenths, kDefaultEditorFontFace, logPixelsY);
}

LOGFONT DefaultPreviewFont(int logPixelsY)
{
    return MakePointFont(kDefaultPreviewFontTenths, Cp932FromUtf8(kDefaultPreviewFontFaceUtf8), logPixelsY);
}

std::optional<std::vector<std::uint8_t>> ReadBinaryOfSize(
    const CSettingsStore& store, std::string_view section, std::string_view key, std::size_t size)
{
    auto bytes = store.GetProfileBinary(section, key);
    if (!bytes || bytes->size() < size)
        return std::nullopt;
    // This can only shorten the value, as shorter ones have already returned: a 20-byte colours
    // value is read by its first 16 bytes.
    bytes->resize(size);
    return bytes;
}

std::optional<std::array<COLORREF, 4>> ReadCornerColors(const CSettingsStore& store)
{
    auto bytes = ReadBinaryOfSize(store, kSectionSettings, kKeyColors, kColorsSize);
    if (!bytes)
        return std::nullopt;
    std::array<COLORREF, 4> colors;
    // Corner i is the little-endian 32-bit value at byte 4 * i, so corner 2 takes bytes 8 to 11.
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = GetLE32(bytes->data() + 4 * i);
    return colors;
}

void WriteCornerColors(const CSettingsStore& store, const std::array<COLORREF, 4>& colors)
{
    std::array<std::uint8_t, kColorsSize> bytes;
    // The array starts uninitialised; four corners of 4 bytes fill all 16.
    for (std::size_t i = 0; i < colors.size(); ++i)
        PutLE32(bytes.data() + 4 * i, colors[i]);
    store.WriteProfileBinary(kSectionSettings, kKeyColors, bytes);
}

std::optional<LOGFONT> ReadFont(const CSettingsStore& store, std::string_view section)
{
    auto bytes = ReadBinaryOfSize(store, section, kKeyFont, kFontSize);
    if (!bytes)
        return std::nullopt;
    // The bare pointer carries no length, so the size check above is what guarantees the kFontSize
    // bytes.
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

} // namespace settings
