#pragma once

// One colour channel's value, clamped to 0..255 and truncated toward zero.
// Anything that is not >= 0 (negative or NaN) becomes 0; 255 itself stays.
constexpr int ClampChannel(double v)
{
    if (!(v >= 0.0))
        return 0;
    if (v > 255.0)
        return 255;
    return static_cast<int>(v);
}
