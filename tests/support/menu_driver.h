#pragma once

#include "framework/frame_wnd.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

// Opens the menu that holds the command as a user does, which runs the
// enabling rules of its items, and tells whether the command's item is
// enabled. A command without an item fails the test.
inline bool OpenMenuFor(CFrameWnd& frame, UINT id)
{
    const auto [menu, item] = frame.FindCommand(id);
    EXPECT_TRUE(menu && item) << "no menu item for " << id;
    if (!menu || !item)
        return false;
    Q_EMIT menu->aboutToShow();
    return item->isEnabled();
}
