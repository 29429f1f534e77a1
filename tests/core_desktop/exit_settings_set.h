#pragma once

#include "core_desktop/settings_keys.h"
#include "program_profile.h"

#include <string>
#include <utility>
#include <vector>

// The values that a run writes at its end, made from one number so that a
// file can be told to hold one run's values whole, another's, or a mix.
namespace exit_settings {

// Writes the set in the order the program's end writes it: the frame's
// placement, the view's fonts and colours, then the recent files and the
// preview pages.
inline void WriteSet(const CSettingsStore& store, int n)
{
    using namespace settings;
    WINDOWPLACEMENT wp;
    wp.rcNormalPosition = {n, n + 1, n + 640, n + 480};
    WriteWindowPlacement(store, wp);
    LOGFONT editor = DefaultEditorFont(96);
    editor.lfHeight = -(n % 50 + 1);
    WriteFont(store, kSectionSettings, editor);
    LOGFONT preview = DefaultPreviewFont(96);
    preview.lfWeight = n;
    WriteFont(store, kSectionHtml, preview);
    WriteCornerColors(store, {COLORREF(n), COLORREF(n + 1), COLORREF(n + 2), COLORREF(n + 3)});
    WriteBgColor(store, COLORREF(n));
    RecentFileList files(kRecentFileCount);
    for (int i = 0; i < kRecentFileCount; ++i)
        files[std::size_t(i)] = "/home/user/run" + std::to_string(n) + "/file" + std::to_string(i + 1) + ".twr";
    WriteRecentFiles(store, files);
    WritePreviewPages(store, n + 1);
}

// Every key of a set as its section, key and value in the file.
using Values = std::vector<std::pair<std::string, std::string>>;

inline Values ReadValues(const CSettingsStore& store)
{
    using namespace settings;
    Values out;
    auto add = [&](const char* section, const std::string& key) {
        out.emplace_back(std::string(section) + "/" + key, store.GetProfileString(section, key, "(none)"));
    };
    add(kSectionSettings, kKeyWindow);
    add(kSectionSettings, kKeyFont);
    add(kSectionSettings, kKeyColors);
    add(kSectionSettings, kKeyPreviewPages);
    add(kSectionHtml, kKeyFont);
    add(kSectionHtml, kKeyBgColor);
    for (int i = 1; i <= kRecentFileCount + 1; ++i)
        add(kSectionRecentFiles, "File" + std::to_string(i));
    return out;
}

} // namespace exit_settings
