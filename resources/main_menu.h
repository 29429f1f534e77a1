#pragma once

#include "framework/menu.h"

// The main frame's menu (IDR_MAINFRAME): its menu bar.
const MenuDef& MainMenu();
