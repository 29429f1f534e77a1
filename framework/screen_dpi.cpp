#include "framework/screen_dpi.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
int g_override = 0;
}

int GetScreenLogPixelsY()
{
    if (g_override > 0)
        return g_override;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    return int(std::lround(screen->logicalDotsPerInchY()));
}

void SetScreenLogPixelsYOverride(int dpi) { g_override = dpi > 0 ? dpi : 0; }
