#pragma once

#include "core_base/win_types.h"

#include <string_view>

// A font given by a size in tenths of a point and a face name: every field
// zero except the height, the default character set (1) and the face name.
// lfHeight = -|(logPixelsY * tenths) / 720|, the division truncating.
LOGFONT MakePointFont(int tenthsOfPoint, std::string_view faceName, int logPixelsY);
