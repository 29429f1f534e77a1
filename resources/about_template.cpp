/*
 * Holds the About dialog's layout as one constant that AboutDialogTemplate hands out by reference,
 * so callers share it and own nothing.
 */
#include "resources/about_template.h"

#include "resources/strings.h"

namespace {

constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;

// Positions and sizes are dialog units, not pixels. Both texts share IDC_STATIC (-1), so neither
// can be told apart by number; only the icon and the OK button can.
const DlgTemplate kAbout{IDD_ABOUTBOX, 174, 93, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    strings::kAboutFontFace, 9,
    {
        {IDC_ABOUT_ICON, DlgControlKind::Static, 11, 10, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON},
        {IDC_STATIC, DlgControlKind::Static, 40, 10, 80, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, strings::kAppTitle},
        {IDC_STATIC, DlgControlKind::Static, 40, 23, 23, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, strings::kAboutVersion},
        {int(IDOK), DlgControlKind::Button, 62, 72, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
            strings::kOk},
    },
    strings::kAboutCaption};

} // namespace

const DlgTemplate& AboutDialogTemplate() { return kAbout; }
