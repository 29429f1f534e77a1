#pragma once

// The colour of the xterm 256-colour palette nearest to an sRGB colour:
// of the 240 colours 16 to 255 (the 6 x 6 x 6 cube of levels 0, 95, 135,
// 175, 215, 255, then the 24 greys 8, 18, ..., 238), the one at the least
// squared distance in RGB, the lower index on a tie. The 16 system colours
// 0 to 15 are left out: each terminal's theme sets them its own way.
int NearestXterm256(int red, int green, int blue);

// The colour of a palette index from 16 to 255.
struct Xterm256Color
{
    int red, green, blue;
};
Xterm256Color Xterm256ColorOf(int index);
