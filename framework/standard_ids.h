#pragma once

// The framework's own command identifiers: the document and application
// commands that it handles itself, and the recent-file range.

// File menu
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_FILE_MRU_FILE2 = 57617;
inline constexpr int ID_FILE_MRU_FILE3 = 57618;
inline constexpr int ID_FILE_MRU_FILE4 = 57619;
inline constexpr int ID_FILE_MRU_FILE5 = 57620;
inline constexpr int ID_FILE_MRU_FIRST = ID_FILE_MRU_FILE1;
inline constexpr int ID_FILE_MRU_LAST = ID_FILE_MRU_FILE5;
inline constexpr int ID_APP_EXIT = 57665;

// Edit menu
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_SELECT_ALL = 57642;
inline constexpr int ID_EDIT_UNDO = 57643;

// Help menu
inline constexpr int ID_APP_ABOUT = 57664;

// Pane switching (a window without panes ignores them)
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
