#pragma once

// Colours in OKLab, the perceptual space that CSS Color 4 interpolates
// gradients in. sRGB bytes are decoded with the sRGB transfer function,
// taken through CIE XYZ (D65) to the cone responses and their cube roots,
// with the matrices CSS Color 4 gives; the way back inverts each matrix
// exactly in double precision and rounds to the nearest byte in the encoded
// (gamma) scale, clamping what falls outside sRGB. Only double operations
// whose results IEEE 754 fixes are used per colour (the cube roots only for
// the corners), so the bytes do not depend on the platform's libm.

#include <cstdint>

struct OklabColor
{
    double l, a, b;
};

OklabColor OklabFromSrgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

struct SrgbBytes
{
    int red, green, blue;
};

SrgbBytes SrgbFromOklab(double l, double a, double b);
