/*
 * Builds a LOGFONT from a point size and a vertical resolution.
 */
#include "core_base/point_font.h"

#include <cstdlib>

LOGFONT MakePointFont(int tenthsOfPoint, std::string_view faceName, int logPixelsY)
{
    LOGFONT lf;
    // With 96 and 90 tenths this is 8640 / 720 = 12, stored as -12.
    long long h = (static_cast<long long>(logPixelsY) * tenthsOfPoint) / 720;
    lf.lfHeight = -static_cast<std::int32_t>(std::llabs(h));
    lf.lfCharSet = 1;
    lf.setFaceName(faceName);
    return lf;
}
