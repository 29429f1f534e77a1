#pragma once

#include "framework/standard_ids.h"

// The main frame's resource number: its menu, its accelerator table, its
// icon and its document string.
inline constexpr int IDR_MAINFRAME = 128;

// Command identifiers of the main frame's menu and accelerator table: the
// framework's own and the program's.

// The program's own commands
inline constexpr int ID_EDIT_FONT = 32771;
inline constexpr int ID_HTML_FONT = 32772;
inline constexpr int ID_HTML_BGCOLOR = 32773;
inline constexpr int ID_FILE_COPY_TAGS = 32774;
inline constexpr int ID_HELP_README = 32775;
inline constexpr int ID_HTML_REFRESH = 32776;
