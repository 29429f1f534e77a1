/*
 * Describes the main frame's menu bar as nested data: popups, each with its items in display
 * order. It is built on the first call and shared by reference afterwards. Items name commands by
 * the identifiers that the accelerator table also uses, which is what ties a menu item to its key.
 */
#include "resources/main_menu.h"

#include "resources/command_ids.h"

const MenuDef& MainMenu()
{
    // The text after \t is only a label for the key. The key itself comes from MainAccelerators,
    // so change both together: "Ctrl+N" here goes with FCONTROL and 'N' there. "Del" has no entry
    // in that table. The empty {} entries part the groups.
    static const MenuDef menu{IDR_MAINFRAME,
        {
            {"ファイル(&F)",
                {
                    {ID_FILE_NEW, "新規作成(&N)\tCtrl+N"},
                    {ID_FILE_OPEN, "開く(&O)...\tCtrl+O"},
                    {ID_FILE_SAVE, "上書き保存(&S)\tCtrl+S"},
                    {ID_FILE_SAVE_AS, "名前を付けて保存(&A)..."},
                    {},
                    {ID_FILE_COPY_TAGS, "生成タグをクリップボードへ(&C)"},
                    {},
                    {ID_FILE_MRU_FILE1, "最近使ったファイル", true},
                    {},
                    {ID_APP_EXIT, "終了(&X)"},
                }},
            {"編集(&E)",
                {
                    {ID_EDIT_UNDO, "元に戻す(&U)\tCtrl+Z"},
                    {},
                    {ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"},
                    {ID_EDIT_COPY, "コピー(&C)\tCtrl+C"},
                    {ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V"},
                    {ID_EDIT_CLEAR, "削除(&D)\tDel"},
                    {},
                    {ID_EDIT_SELECT_ALL, "すべて選択(&A)"},
                    {},
                    {ID_EDIT_FONT, "フォントの設定(&F)..."},
                }},
            {"HTML(&H)",
                {
                    {ID_HTML_FONT, "フォント(&F)..."},
                    {ID_HTML_BGCOLOR, "背景の色(&B)..."},
                    {},
                    {ID_HTML_REFRESH, "プレビューの更新(&R)"},
                }},
            {"ヘルプ(&H)",
                {
                    {ID_HELP_README, "お読み下さい(&R)"},
                    {},
                    {ID_APP_ABOUT, "バージョン情報(&A)..."},
                }},
        }};
    return menu;
}
