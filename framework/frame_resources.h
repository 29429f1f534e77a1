#pragma once

#include "framework/menu.h"

#include <QString>

// What a frame is built from: its menu bar, its keys and its icon. The
// program hands them to the document template, which hands them to each
// frame it makes.
struct FrameResources
{
    const MenuDef* menu = nullptr;
    const AccelTableDef* accelerators = nullptr;
    // A resource path (":/...") or a file; empty for none.
    QString iconPath;
};
