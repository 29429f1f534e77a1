#pragma once

// The bilinear gradient of the tags text: the corners' colours interpolated
// by line and then by column, in the program's blend (the channels' bytes)
// or in OKLab. Every operation is a double, in the order written, so that
// the colours come out bit for bit the same. Internal to the gradient
// library.

#include "core_base/win_types.h"
#include "core_gradient/channel.h"
#include "core_gradient/oklab.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tags_detail {

// The per-line interpolation of one channel: v(j) = (j × h + o) + tl.
struct LineChannel
{
    double h, o, tl;
};

inline double ValueAt(const LineChannel& c, double dj) { return (dj * c.h + c.o) + c.tl; }
inline int ChannelAt(const LineChannel& c, double dj) { return ClampChannel(ValueAt(c, dj)); }

// The four corners' three values each, in the corner order.
using CornerValues = double[4][3];

// The corners' values and the edges' steps of a text of n lines whose
// longest line is width columns (not 0). Every operation is a double, in the
// order written, so that the colours come out bit for bit the same.
class Gradient
{
public:
    Gradient(const std::array<COLORREF, 4>& corners, std::size_t n, std::size_t width)
        : Gradient(ChannelsOf(corners).v, n, width)
    { }

    Gradient(const CornerValues& corner, std::size_t n, std::size_t width)
        : m_oneColumn(width == 1), m_cols(double(width - 1))
    {
        for (int c = 0; c < 3; ++c) {
            m_tl[c] = corner[0][c];
            m_tr[c] = corner[1][c];
            m_left[c] = 0;
            m_right[c] = 0;
        }
        if (n != 1) {
            const double rows = double(n - 1);
            for (int c = 0; c < 3; ++c) {
                m_left[c] = (corner[2][c] - m_tl[c]) / rows;
                m_right[c] = (corner[3][c] - m_tr[c]) / rows;
            }
        }
    }

    void Line(std::size_t i, LineChannel (&lc)[3]) const
    {
        const double di = double(i);
        for (int c = 0; c < 3; ++c) {
            lc[c].h = m_oneColumn ? 0.0 : ((di * m_right[c] + m_tr[c]) - (di * m_left[c] + m_tl[c])) / m_cols;
            lc[c].o = di * m_left[c];
            lc[c].tl = m_tl[c];
        }
    }

private:
    struct Channels
    {
        CornerValues v;
    };
    // The red, green and blue bytes of each corner.
    static Channels ChannelsOf(const std::array<COLORREF, 4>& corners)
    {
        Channels out{};
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c)
                out.v[k][c] = double((corners[k] >> (8 * c)) & 0xFF);
        return out;
    }

    bool m_oneColumn;
    double m_cols;
    double m_tl[3], m_tr[3], m_left[3], m_right[3];
};

// The program's blend: the channels' bytes interpolated, each clamped and
// truncated.
struct RgbBlend
{
    static Gradient Make(const std::array<COLORREF, 4>& corners, std::size_t n, std::size_t width)
    {
        return Gradient(corners, n, width);
    }
    static void At(const LineChannel (&lc)[3], double dj, int& red, int& green, int& blue)
    {
        red = ChannelAt(lc[0], dj);
        green = ChannelAt(lc[1], dj);
        blue = ChannelAt(lc[2], dj);
    }
};

// The corners' OKLab values interpolated the same way, then rounded back to
// sRGB.
struct OklabBlend
{
    static Gradient Make(const std::array<COLORREF, 4>& corners, std::size_t n, std::size_t width)
    {
        CornerValues lab;
        for (int k = 0; k < 4; ++k) {
            const OklabColor c = OklabFromSrgb(std::uint8_t(corners[k] & 0xFF), std::uint8_t(corners[k] >> 8 & 0xFF),
                std::uint8_t(corners[k] >> 16 & 0xFF));
            lab[k][0] = c.l;
            lab[k][1] = c.a;
            lab[k][2] = c.b;
        }
        return Gradient(lab, n, width);
    }
    static void At(const LineChannel (&lc)[3], double dj, int& red, int& green, int& blue)
    {
        const SrgbBytes c = SrgbFromOklab(ValueAt(lc[0], dj), ValueAt(lc[1], dj), ValueAt(lc[2], dj));
        red = c.red;
        green = c.green;
        blue = c.blue;
    }
};

} // namespace tags_detail
