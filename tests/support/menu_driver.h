#pragma once

#include "framework/frame_wnd.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

// Opens the menu that holds the command as a user does, which runs the
// enabling rules of its items, and tells whether the command's item is
// enabled. A command without an item fails the test. The item is looked up
// only after the menu has opened: opening it may rebuild its items (the
// recent files).
inline bool OpenMenuFor(CFrameWnd& frame, UINT id)
{
    QMenu* menu = frame.FindMenuOf(id);
    EXPECT_TRUE(menu) << "no menu for " << id;
    if (!menu)
        return false;
    Q_EMIT menu->aboutToShow();
    QAction* item = frame.FindMenuItem(id);
    EXPECT_TRUE(item) << "no menu item for " << id;
    return item && item->isEnabled();
}
