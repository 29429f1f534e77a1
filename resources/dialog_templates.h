#pragma once

#include "framework/dialog_template.h"

// The program's dialog templates by resource number; null for an unknown one.
const DlgTemplate* FindDialogTemplate(unsigned id);

constexpr unsigned IDD_EDIT_PAGE = 130;
constexpr unsigned IDD_PREVIEW_PAGE = 131;
constexpr unsigned IDD_SOURCE_PAGE = 132;

constexpr int IDC_TOP_LEFT = 1000;
constexpr int IDC_BOTTOM_RIGHT = 1001;
constexpr int IDC_BOTTOM_LEFT = 1002;
constexpr int IDC_TOP_RIGHT = 1003;
constexpr int IDC_TEXT_EDIT = 1004;
constexpr int IDC_SOURCE_EDIT = 1005;
constexpr int IDC_HTML_PLACEHOLDER = 1007;
