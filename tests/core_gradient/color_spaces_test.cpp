#include "core_gradient/oklab.h"
#include "core_gradient/xterm_palette.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Oklab, KnownColors)
{
    // The values CSS Color 4's conversion gives.
    const struct
    {
        std::uint8_t r, g, b;
        double l, a, bb;
    } cases[] = {
        {255, 255, 255, 1.0, 0.0, 0.0},
        {0, 0, 0, 0.0, 0.0, 0.0},
        {255, 0, 0, 0.627955, 0.224863, 0.125846},
        {0, 255, 0, 0.866440, -0.233888, 0.179498},
        {0, 0, 255, 0.452014, -0.032457, -0.311528},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        const OklabColor lab = OklabFromSrgb(c.r, c.g, c.b);
        EXPECT_NEAR(lab.l, c.l, 1e-5);
        EXPECT_NEAR(lab.a, c.a, 1e-5);
        EXPECT_NEAR(lab.b, c.bb, 1e-5);
    }
}

TEST(Oklab, EveryColorComesBackAsItWas)
{
    auto roundTrip = [](int r, int g, int b) {
        const OklabColor lab = OklabFromSrgb(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
        const SrgbBytes back = SrgbFromOklab(lab.l, lab.a, lab.b);
        return back.red == r && back.green == g && back.blue == b;
    };
    // Every channel value alone and with the others at both ends, then a grid.
    for (int v = 0; v < 256; ++v)
        for (int other : {0, 255}) {
            ASSERT_TRUE(roundTrip(v, other, other)) << v << " " << other;
            ASSERT_TRUE(roundTrip(other, v, other)) << v << " " << other;
            ASSERT_TRUE(roundTrip(other, other, v)) << v << " " << other;
            ASSERT_TRUE(roundTrip(v, v, v)) << v;
        }
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5)
                ASSERT_TRUE(roundTrip(r, g, b)) << r << " " << g << " " << b;
}

TEST(Oklab, RoundsToTheNearestByteAndClipsOutsideSrgb)
{
    // Half-way from black to white in OKLab: L 0.5, a linear value of 1/8,
    // which the sRGB curve makes 99.35 of 255.
    const SrgbBytes grey = SrgbFromOklab(0.5, 0, 0);
    EXPECT_EQ(grey.red, 99);
    EXPECT_EQ(grey.green, 99);
    EXPECT_EQ(grey.blue, 99);
    const SrgbBytes over = SrgbFromOklab(1.5, 0, 0), under = SrgbFromOklab(-0.5, 0, 0);
    EXPECT_EQ(over.red + over.green + over.blue, 3 * 255);
    EXPECT_EQ(under.red + under.green + under.blue, 0);
    const SrgbBytes redder = SrgbFromOklab(0.63, 0.4, 0.13); // beyond sRGB's red
    EXPECT_EQ(redder.red, 255);
    EXPECT_EQ(redder.green, 0);
}

int SquaredDistance(int r, int g, int b, const Xterm256Color& c)
{
    return (r - c.red) * (r - c.red) + (g - c.green) * (g - c.green) + (b - c.blue) * (b - c.blue);
}

TEST(Xterm256, KnownColorsAndTies)
{
    const struct
    {
        int r, g, b, index;
    } cases[] = {
        {0, 0, 0, 16},
        {255, 255, 255, 231},
        {255, 0, 0, 196},
        {0, 255, 0, 46},
        {0, 0, 255, 21},
        {95, 95, 95, 59}, // a grey of the cube
        {128, 128, 128, 244}, // a grey of the ramp: 8 + 10 x 12
        {8, 8, 8, 232},
        {238, 238, 238, 255},
        {47, 255, 255, 51}, // nearer 0 than 95
        {48, 255, 255, 87},
        {115, 255, 255, 87}, // half-way between 95 and 135: the lower
        {116, 255, 255, 123},
        {47, 0, 0, 233}, // a grey is nearer than the cube's black or dark red
        {255, 75, 43, 202},
        {3, 3, 3, 16}, // black of the cube beats grey 8
        {4, 4, 4, 16}, // a tie of cube black and grey 8 (48 each): the lower index
        {5, 5, 5, 232},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        EXPECT_EQ(NearestXterm256(c.r, c.g, c.b), c.index);
    }
}

TEST(Xterm256, NearestOfAllTheColorsTheLowerIndexOnATie)
{
    // A grid, and the values on both sides of every half-way point between
    // two levels of the cube or two greys.
    std::vector<int> values;
    for (int v = 0; v < 256; v += 9)
        values.push_back(v);
    for (int mid : {47, 115, 155, 195, 235, 13, 23, 123, 233})
        for (int v = mid - 1; v <= mid + 1; ++v)
            values.push_back(v);
    for (int r : values)
        for (int g : values)
            for (int b : values) {
                int best = 16;
                for (int i = 17; i < 256; ++i)
                    if (SquaredDistance(r, g, b, Xterm256ColorOf(i)) < SquaredDistance(r, g, b, Xterm256ColorOf(best)))
                        best = i;
                ASSERT_EQ(NearestXterm256(r, g, b), best) << r << " " << g << " " << b;
            }
}

} // namespace
