#pragma once

#include "core_base/win_types.h"
#include "core_options/option_error.h"

#include <array>
#include <optional>
#include <string_view>

// One colour: "#rgb", "#rrggbb", "rrggbb" (hexadecimal digits of either
// case), "rgb(r, g, b)" (0 to 255), "hsl(h, s%, l%)" or a CSS colour name
// (case-insensitive), with blanks around it allowed.
std::optional<COLORREF> ParseColor(std::string_view text);

// The forms of a colour, for messages.
inline constexpr const char* kColourForms = "#rgb, #rrggbb, rrggbb, rgb(r, g, b), hsl(h, s%, l%) or a CSS colour name";

// The corner colours, top-left, top-right, bottom-left, bottom-right, from
// a preset's name or a comma-separated list of one colour (all four
// corners), two (left and right) or four. On failure the error names the
// bad item.
struct CornerList
{
    std::array<COLORREF, 4> corners{};
    OptionError error;
};
CornerList ParseCornerList(std::string_view list);

// The corners of one, two or four colours, as a list of them gives them.
std::optional<std::array<COLORREF, 4>> CornersOf(const COLORREF* colours, std::size_t count);

// The message of a list of other than one, two or four colours.
OptionError ColourCountError(std::size_t count, std::string_view list);
