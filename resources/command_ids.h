#pragma once

#include "framework/standard_ids.h"

// Command identifiers of menu 128 and accelerator table 128: the
// framework's own and the program's.

// The program's own commands
inline constexpr int ID_EDIT_FONT = 32771;
inline constexpr int ID_HTML_FONT = 32772;
inline constexpr int ID_HTML_BGCOLOR = 32773;
inline constexpr int ID_FILE_COPY_TAGS = 32774;
inline constexpr int ID_HELP_README = 32775;
inline constexpr int ID_HTML_REFRESH = 32776;
