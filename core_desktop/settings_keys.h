#pragma once

#include "core_base/win_types.h"
#include "core_os/settings_store.h"
#include "core_project/face_names.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

// Every section and key of the settings file, with the sizes of the binary
// values and the defaults, and typed readers and writers for the values the
// view, the main frame and the application keep there.
namespace settings {

inline constexpr char kSectionSettings[] = "Settings";
inline constexpr char kSectionHtml[] = "Html";
inline constexpr char kSectionRecentFiles[] = "Recent File List";

inline constexpr char kKeyWindow[] = "Window"; // Settings, binary
inline constexpr char kKeyFont[] = "Font"; // Settings (editor) and Html (preview), binary
inline constexpr char kKeyColors[] = "Colors"; // Settings, binary
inline constexpr char kKeyBgColor[] = "BgColor"; // Html, integer
inline constexpr char kKeyPreviewPages[] = "PreviewPages"; // Settings, integer
inline constexpr char kRecentFileKeyFormat[] = "File%d"; // Recent File List, string

inline constexpr std::size_t kWindowSize = kWindowPlacementSize; // 44
inline constexpr std::size_t kFontSize = kLogFontSize; // 60
inline constexpr std::size_t kColorsSize = 16;
inline constexpr int kRecentFileCount = 5;

inline constexpr char kDefaultEditorFontFace[] = "FixedSys";
inline constexpr int kDefaultEditorFontTenths = 140;
// UTF-8; the font description holds it in CP932 (DefaultPreviewFont).
inline constexpr const char* kDefaultPreviewFontFaceUtf8 = faces::kProportionalGothic;
inline constexpr int kDefaultPreviewFontTenths = 120;
inline constexpr COLORREF kDefaultBgColor = 16777215;
inline constexpr int kDefaultPreviewPages = 0;

// The defaults' point fonts at the screen's vertical pixels per inch.
LOGFONT DefaultEditorFont(int logPixelsY);
LOGFONT DefaultPreviewFont(int logPixelsY);

// The first size bytes of a binary value; absent when the key is missing,
// its value empty or shorter than size bytes.
std::optional<std::vector<std::uint8_t>> ReadBinaryOfSize(
    const CSettingsStore& store, std::string_view section, std::string_view key, std::size_t size);

std::optional<std::array<COLORREF, 4>> ReadCornerColors(const CSettingsStore& store);
void WriteCornerColors(const CSettingsStore& store, const std::array<COLORREF, 4>& colors);

// section is kSectionSettings for the editor font, kSectionHtml for the
// preview font; the key is kKeyFont in both.
std::optional<LOGFONT> ReadFont(const CSettingsStore& store, std::string_view section);
void WriteFont(const CSettingsStore& store, std::string_view section, const LOGFONT& font);

std::optional<WINDOWPLACEMENT> ReadWindowPlacement(const CSettingsStore& store);
void WriteWindowPlacement(const CSettingsStore& store, const WINDOWPLACEMENT& placement);

COLORREF ReadBgColor(const CSettingsStore& store);
void WriteBgColor(const CSettingsStore& store, COLORREF color);

// The recent files ("File1", the most recent, to "File5") and the preview
// pages (0 is never written) are kept by the application's standard profile
// settings under these keys, as numbered entries and a value unless zero
// (core_os/profile_entries.h).

} // namespace settings
