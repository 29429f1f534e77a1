#pragma once

#include "core_base/win_types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One colour: "#rgb", "#rrggbb", "rrggbb" (hexadecimal digits of either
// case), "rgb(r, g, b)" (0 to 255), "hsl(h, s%, l%)" or a CSS colour name
// (case-insensitive), with blanks around it allowed.
std::optional<COLORREF> ParseColor(std::string_view text);

// The forms of a colour, for messages.
inline constexpr const char* kColourForms = "#rgb, #rrggbb, rrggbb, rgb(r, g, b), hsl(h, s%, l%) or a CSS colour name";

// The names of the four-corner presets, and a preset's corners.
std::vector<std::string> PresetNames();
std::array<COLORREF, 4> PresetCorners(std::string_view name);

// The preset that tintwr-render's ansi format takes when no colours are
// given: visible on dark and light terminals alike.
inline constexpr const char* kAnsiDefaultPreset = "sunset";

// The corner colours, top-left, top-right, bottom-left, bottom-right, from
// a preset's name or a comma-separated list of one colour (all four
// corners), two (left and right) or four. On failure the message names the
// bad item.
struct CornerList
{
    std::array<COLORREF, 4> corners{};
    std::string error;
};
CornerList ParseCornerList(std::string_view list);
