#include "core_gradient/xterm_palette.h"

namespace {

constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};

// The cube level nearest to v, the lower one on a tie.
constexpr int NearestLevel(int v)
{
    int best = 0;
    for (int k = 1; k < 6; ++k) {
        const int d = v - kLevels[k], e = v - kLevels[best];
        if (d * d < e * e)
            best = k;
    }
    return best;
}

constexpr int Square(int v) { return v * v; }

} // namespace

int NearestXterm256(int red, int green, int blue)
{
    const int r = NearestLevel(red), g = NearestLevel(green), b = NearestLevel(blue);
    const int cube = Square(red - kLevels[r]) + Square(green - kLevels[g]) + Square(blue - kLevels[b]);
    // The grey nearest to the colour is the one nearest to the mean of its
    // channels: the sum of squares is 3 (grey - mean)^2 plus a constant.
    const int sum = red + green + blue;
    int k = (sum - 24) / 30; // 3 x (8 + 10 k) <= sum, roughly
    k = k < 0 ? 0 : k > 22 ? 22 : k;
    if (Square(3 * (8 + 10 * (k + 1)) - sum) < Square(3 * (8 + 10 * k) - sum))
        ++k;
    const int grey = 8 + 10 * k;
    const int greyDistance = Square(red - grey) + Square(green - grey) + Square(blue - grey);
    return greyDistance < cube ? 232 + k : 16 + 36 * r + 6 * g + b;
}

Xterm256Color Xterm256ColorOf(int index)
{
    if (index >= 232) {
        const int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    const int i = index - 16;
    return {kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6]};
}
