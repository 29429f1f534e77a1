/*
 * Converts sRGB bytes to OKLab and back. Both directions share one set of tables and matrices,
 * derived once from the three constant matrices. The way in looks up linear values, multiplies,
 * takes cube roots and multiplies again; the way back undoes these steps in reverse order. It
 * finds each byte by searching precomputed thresholds, so no power function runs per colour.
 */
#include "core_gradient/oklab.h"

#include <algorithm>
#include <cmath>

namespace {

using Matrix = double[3][3];

// Linear sRGB to CIE XYZ (D65), in the rational form of CSS Color 4.
constexpr Matrix kLinearToXyz = {
    {506752.0 / 1228815.0, 87881.0 / 245763.0, 12673.0 / 70218.0},
    {87098.0 / 409605.0, 175762.0 / 245763.0, 12673.0 / 175545.0},
    {7918.0 / 409605.0, 87881.0 / 737289.0, 1001167.0 / 1053270.0},
};
// XYZ to the cone responses, and their cube roots to L, a, b.
constexpr Matrix kXyzToLms = {
    {0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
    {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
    {0.0481771893596242, 0.2642395317527308, 0.6335478284694309},
};
constexpr Matrix kLmsToLab = {
    {0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
    {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
    {0.0259040424655478, 0.7827717124575296, -0.8086757549230774},
};

// out must be a different array from v, since v is still read after the first row is stored. The
// parentheses fix the order of the additions, on which the last bits of the result depend.
void Multiply(const Matrix& m, const double (&v)[3], double (&out)[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = (m[r][0] * v[0] + m[r][1] * v[1]) + m[r][2] * v[2];
}

// Applying the result to a vector equals applying b first and then a.
void Product(const Matrix& a, const Matrix& b, Matrix& out)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r][c] = (a[r][0] * b[0][c] + a[r][1] * b[1][c]) + a[r][2] * b[2][c];
}

// The adjugate divided by the determinant; the first row's cofactors serve both the determinant
// and the first column of out. There is no test for a zero determinant, so m must be invertible,
// and out must not be m.
void Inverse(const Matrix& m, Matrix& out)
{
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = (m[0][0] * c00 + m[0][1] * c01) + m[0][2] * c02;
    out[0][0] = c00 / det;
    out[1][0] = c01 / det;
    out[2][0] = c02 / det;
    out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
}

// Takes an encoded value in 0..1. Byte 10 (0.0392) falls on the straight part, byte 11 (0.0431) on
// the power curve.
double Decode(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

struct Tables
{
    double linear[256]; // each byte's linear value
    double rounding[255]; // the linear value where byte k + 1 begins: half-way in the encoded scale
    Matrix linearToLms;
    Matrix lmsToLinear;
    Matrix labToLms;

    Tables()
    {
        for (int k = 0; k < 256; ++k)
            linear[k] = Decode(double(k) / 255.0);
        // 256 bytes have 255 boundaries between them. They rise with k, as the binary search in
        // EncodeRounded requires.
        for (int k = 0; k < 255; ++k)
            rounding[k] = Decode((double(k) + 0.5) / 255.0);
        Product(kXyzToLms, kLinearToXyz, linearToLms);
        Inverse(linearToLms, lmsToLinear);
        Inverse(kLmsToLab, labToLms);
    }
};

const Tables& TheTables()
{
    // Built on the first call, and only once even if several threads arrive together.
    static const Tables tables;
    return tables;
}

// The byte whose rounding interval holds the linear value; below 0 (or not
// a number) 0, above 1 255.
int EncodeRounded(const Tables& t, double linear)
{
    // The number of thresholds not above the value is the byte itself: a value equal to
    // rounding[0] gives 1, and 1.2 passes all 255 and gives 255.
    return int(std::upper_bound(t.rounding, t.rounding + 255, linear) - t.rounding);
}

} // namespace

OklabColor OklabFromSrgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const Tables& t = TheTables();
    const double linear[3] = {t.linear[red], t.linear[green], t.linear[blue]};
    double lms[3];
    Multiply(t.linearToLms, linear, lms);
    for (double& v : lms)
        v = std::cbrt(v);
    double lab[3];
    Multiply(kLmsToLab, lms, lab);
    return {lab[0], lab[1], lab[2]};
}

SrgbBytes SrgbFromOklab(double l, double a, double b)
{
    const Tables& t = TheTables();
    const double lab[3] = {l, a, b};
    double lms[3];
    Multiply(t.labToLms, lab, lms);
    // Cubing keeps the sign, so a blend outside sRGB can give linear values below 0 or above 1,
    // which EncodeRounded clamps.
    for (double& v : lms)
        v = v * v * v;
    double linear[3];
    Multiply(t.lmsToLinear, lms, linear);
    return {EncodeRounded(t, linear[0]), EncodeRounded(t, linear[1]), EncodeRounded(t, linear[2])};
}
