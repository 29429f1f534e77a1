#pragma once

#include "core_base/win_types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// One colour: "#rgb", "#rrggbb", "rrggbb" (hexadecimal digits of either
// case) or a CSS colour name (case-insensitive), with blanks around it
// allowed.
std::optional<COLORREF> ParseColor(std::string_view text);

// The corner colours, top-left, top-right, bottom-left, bottom-right, from
// a comma-separated list of one colour (all four corners), two (left and
// right) or four. On failure the message names the bad item.
struct CornerList
{
    std::array<COLORREF, 4> corners{};
    std::string error;
};
CornerList ParseCornerList(std::string_view list);
