#pragma once

#include "core_base/byte_sink.h"
#include "core_base/win_types.h"
#include "core_gradient/face_name_escape.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The font's height in whole points on a screen of logPixelsY pixels per
// inch: the height in tenths of a point, truncated, then rounded half up.
// The arithmetic is 32-bit signed and wraps as such; logPixelsY must be
// positive (0 is given for anything else).
int LogHeightToPoints(const LOGFONT& font, int logPixelsY);

// The whole preview page: the tags text in a body with the background
// colour and the font's family, style, weight and size.
std::string BuildPreviewPage(COLORREF background, const LOGFONT& font, std::string_view tags, int logPixelsY);
// The page is the head, the tags text and the tail, so that it can be
// written without a second copy of the tags.
std::string PreviewPageHead(COLORREF background, const LOGFONT& font, int logPixelsY);
inline constexpr char kPreviewPageTail[] = "\r\n</body></html>\r\n";

// The temporary preview file beside the executable: its path with the
// extension replaced by ".tmp". Nothing when that would be the executable
// itself.
std::optional<std::string> TempPreviewPath(std::string_view exePath);
