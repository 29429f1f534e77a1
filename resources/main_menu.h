#pragma once

#include "framework/menu.h"

// Menu 128: the main frame's menu bar.
const MenuDef& Menu128();
