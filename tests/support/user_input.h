#pragma once

#include "framework/frame_wnd.h"
#include "support/menu_driver.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

// Input as a user gives it, with the offscreen platform's traps handled in
// one place.

// A click on the tab's label.
inline void ClickTab(QTabBar* bar, int index)
{
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// ASCII typed key by key. QTest::keyClicks aborts on other text here.
inline void TypeAscii(QWidget* target, const char* ascii)
{
    ASSERT_NE(target, nullptr);
    target->setFocus();
    QTest::keyClicks(target, QString::fromLatin1(ascii));
}

// A key as a real one arrives: at the focused widget of the frame, so that
// the editor's shortcut override sees it; fallback when the focus is
// elsewhere (a closed menu can leave it there).
inline void SendKey(CFrameWnd& frame, QWidget* fallback, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != &frame)
        target = fallback;
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, mods);
}

// Opens the item's menu as a user does (its enabling rules run) and chooses
// the item, which must be enabled. The main window is made active again:
// after a menu closes the active window can stay the hidden menu.
inline void ChooseMenuItem(CFrameWnd& frame, UINT id)
{
    ASSERT_TRUE(OpenMenuFor(frame, id)) << id;
    const QPointer<CFrameWnd> alive(&frame);
    frame.FindMenuItem(id)->trigger();
    if (alive && !alive->IsDestroyed())
        QApplication::setActiveWindow(alive);
}
