#pragma once

#include "core_base/win_types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The four-corner presets: each a name and its corners, top-left,
// top-right, bottom-left, bottom-right. No preset shares a name with a CSS
// colour, so that a list of one colour is never taken for a preset.
std::vector<std::string> PresetNames();

// The preset of that name (case-insensitive, blanks around it allowed).
std::optional<std::array<COLORREF, 4>> FindPreset(std::string_view name);

// A preset that exists: one of PresetNames().
std::array<COLORREF, 4> PresetCorners(std::string_view name);

// The preset that the ansi format takes when no colours are given: visible
// on dark and light terminals alike.
inline constexpr const char* kAnsiDefaultPreset = "sunset";
