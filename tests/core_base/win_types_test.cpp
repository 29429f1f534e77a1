/*
 * Pins the byte layouts of LOGFONT and WINDOWPLACEMENT, each also read back to an equal value, and
 * the font height computed from a size and a resolution.
 */
#include "core_base/point_font.h"
#include "core_base/win_types.h"

#include <gtest/gtest.h>

namespace {

TEST(WinTypes, LogFontBytesAreLittleEndianInFieldOrder)
{
    LOGFONT lf;
    lf.lfHeight = -16;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfCharSet = 128;
    lf.setFaceName("Face");
    auto b = LogFontToBytes(lf);
    // As 32 bits, -16 is 0xFFFFFFF0, so F0 comes first; 700 is 0x02BC, stored as BC 02 from offset
    // 16.
    EXPECT_EQ(b[0], 0xF0);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(b[16], 0xBC);
    EXPECT_EQ(b[17], 0x02);
    EXPECT_EQ(b[20], 1);
    EXPECT_EQ(b[23], 128);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[28]), 4), "Face");
    EXPECT_EQ(LogFontFromBytes(b.data()), lf);
}

TEST(WinTypes, FaceNameKeepsATerminator)
{
    LOGFONT lf;
    lf.setFaceName(std::string(40, 'x'));
    EXPECT_EQ(lf.faceName(), std::string(31, 'x'));
    std::memset(lf.lfFaceName, 'y', LF_FACESIZE); // as a foreign file may hold it
    // With no terminator in the array, the name must end at the array's 32 bytes instead of
    // running past them.
    EXPECT_EQ(lf.faceName(), std::string(32, 'y'));
}

TEST(WinTypes, WindowPlacementRoundTrip)
{
    WINDOWPLACEMENT wp;
    wp.showCmd = SW_SHOWMAXIMIZED;
    wp.ptMinPosition = {-1, -1};
    wp.rcNormalPosition = {100, 80, 740, 560};
    auto b = WindowPlacementToBytes(wp);
    // The structure's own size comes first, so showCmd sits at offset 8 and the normal rectangle
    // starts at 28.
    EXPECT_EQ(b[0], 44);
    EXPECT_EQ(b[8], 3);
    EXPECT_EQ(b[28], 100);
    EXPECT_EQ(WindowPlacementFromBytes(b.data()), wp);
}

TEST(PointFont, HeightFollowsTheScreenResolution)
{
    // The height is tenths times dpi over 720, negated: 140 at 96 gives 18.67, cut to 18. A
    // negative size counts by its magnitude.
    struct
    {
        int tenths;
        int dpi;
        int height;
    } cases[] = {
        {140, 96, -18},
        {120, 96, -16},
        {90, 96, -12},
        {120, 120, -20},
        {0, 96, 0},
        {-120, 96, -16},
    };
    for (auto c : cases) {
        LOGFONT lf = MakePointFont(c.tenths, "FixedSys", c.dpi);
        EXPECT_EQ(lf.lfHeight, c.height) << c.tenths << " at " << c.dpi;
        EXPECT_EQ(lf.lfCharSet, 1);
        EXPECT_EQ(lf.lfWeight, 0);
        EXPECT_EQ(lf.faceName(), "FixedSys");
    }
}

} // namespace
