#pragma once

// The screen's vertical pixels per inch (what a screen device context
// reports as LOGPIXELSY): the primary screen's logical DPI, rounded; 96 when
// there is no screen.
int GetScreenLogPixelsY();

// Tests fix the figure: a positive value replaces the screen's, 0 restores it.
void SetScreenLogPixelsYOverride(int dpi);
