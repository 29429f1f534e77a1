#pragma once

#include "framework/menu.h"

// Accelerator table 128: the main frame's keys.
const AccelTableDef& Accelerators128();
