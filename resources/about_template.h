#pragma once

#include "framework/cmd_target.h"
#include "framework/dialog_template.h"

// Dialog template 100: the About dialog.
inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr int IDC_STATIC = -1;
// The icon static; it carries no identifier of its own in the resource,
// this one lets the dialog find it.
inline constexpr int IDC_ABOUT_ICON = 0x7FFF;

const DlgTemplate& AboutDialogTemplate();
