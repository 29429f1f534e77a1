#pragma once

// One colour channel's value, clamped to 0..255 and truncated toward zero.
// Anything that is not >= 0 (negative or NaN) becomes 0; 255 itself stays.
// Written as two selects so that the compiler can use min/max instructions
// (a NaN fails the first comparison and takes the 0).
constexpr int ClampChannel(double v)
{
    v = v > 0.0 ? v : 0.0;
    v = v < 255.0 ? v : 255.0;
    return static_cast<int>(v);
}
