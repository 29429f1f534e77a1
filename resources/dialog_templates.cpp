/*
 * Describes the three tab pages as constant dialog templates and finds a template by its resource
 * number. The About dialog is answered from its own file; the pages are searched for in a small
 * table of pointers. The pointer returned is to static data, so a caller keeps it without freeing
 * it.
 */
#include "resources/dialog_templates.h"

#include "resources/about_template.h"

namespace {

constexpr DWORD kPageStyle = WS_CHILD | DS_SETFONT;
constexpr DWORD kEditStyle
    = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN;
constexpr DWORD kCornerStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_BLACKRECT;
// Pins the combined style words, so a changed flag stops the build: WS_CHILD 0x40000000 with
// DS_SETFONT 0x40 gives 0x40000040.
static_assert(kPageStyle == 0x40000040);
static_assert(kEditStyle == 0x50B01084);
static_assert((kEditStyle | ES_READONLY) == 0x50B01884);
static_assert(kCornerStyle == 0x50000104);
static_assert((WS_CHILD | WS_VISIBLE | SS_BLACKFRAME) == 0x50000007);

// The corner identifiers don't run in reading order: bottom right is 1001 and top right 1003. Go
// by name, not by counting up from IDC_TOP_LEFT.
const DlgTemplate kEditPage{IDD_EDIT_PAGE, 122, 84, kPageStyle, "FixedSys", 14,
    {
        {IDC_TEXT_EDIT, DlgControlKind::Edit, 7, 29, 108, 25, kEditStyle},
        {IDC_TOP_LEFT, DlgControlKind::Static, 7, 7, 20, 20, kCornerStyle},
        {IDC_TOP_RIGHT, DlgControlKind::Static, 95, 7, 20, 20, kCornerStyle},
        {IDC_BOTTOM_LEFT, DlgControlKind::Static, 7, 57, 20, 20, kCornerStyle},
        {IDC_BOTTOM_RIGHT, DlgControlKind::Static, 95, 57, 20, 20, kCornerStyle},
    }};

const DlgTemplate kPreviewPage{IDD_PREVIEW_PAGE, 108, 58, kPageStyle, "FixedSys", 14,
    {
        {IDC_HTML_PLACEHOLDER, DlgControlKind::Static, 7, 7, 94, 44, WS_CHILD | WS_VISIBLE | SS_BLACKFRAME},
    }};

const DlgTemplate kSourcePage{IDD_SOURCE_PAGE, 135, 68, kPageStyle, "FixedSys", 14,
    {
        {IDC_SOURCE_EDIT, DlgControlKind::Edit, 7, 7, 121, 54, kEditStyle | ES_READONLY},
    }};

// A page missing from this table isn't found, even if its template exists above.
const DlgTemplate* const kTemplates[] = {
    &kEditPage,
    &kPreviewPage,
    &kSourcePage,
};

} // namespace

const DlgTemplate* FindDialogTemplate(unsigned id)
{
    if (id == IDD_ABOUTBOX)
        return &AboutDialogTemplate();
    for (const DlgTemplate* t : kTemplates)
        if (t->id == id)
            return t;
    return nullptr;
}
