#pragma once

#include "framework/menu.h"

// The main frame's accelerator table (IDR_MAINFRAME): its keys.
const AccelTableDef& MainAccelerators();
