/*
 * Maps the main frame's keys to command identifiers, in a table built on the first call and shared
 * by reference afterwards. Undo, cut, copy and paste each have two keys.
 */
#include "resources/main_accelerators.h"

#include "resources/command_ids.h"

const AccelTableDef& MainAccelerators()
{
    // With FVIRTKEY the key is a virtual-key code, which for a letter is its capital: 'N', not
    // 'n'.
    static const AccelTableDef table{IDR_MAINFRAME,
        {
            {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
            {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
            {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
            {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
            {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
            {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
            {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
            {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
            {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
            {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
            {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
            {FVIRTKEY, VK_F6, ID_NEXT_PANE},
            {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
        }};
    return table;
}
