#pragma once

#include <string>

// The string table: the application title, the document string and the
// framework's messages and captions, as UTF-8.

namespace strings {

// 57344: the application title, the caption of every message box
inline constexpr char kAppTitle[] = "Velmor Tintwright";
// 128: window title, document name, new-file name, filter name, filter
// extension, file type identifier and file type name, one per line
inline constexpr char kDocString128[] = "Velmor Tintwright\n\nTWR\nTWR ファイル (*.twr)\n.twr\n\n";
// the title of a document without a file
inline constexpr char kUntitled[] = "無題";
// the document, the frame or the view could not be made
inline constexpr char kFailedToCreateDoc[] = "空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。";
// the save prompt; %1 the file title
inline constexpr char kAskToSave[] = "%1 への変更を保存しますか?";
// the title of the open chooser
inline constexpr char kOpenFileTitle[] = "開く";
// the title of the save chooser
inline constexpr char kSaveFileTitle[] = "名前を付けて保存";
// the filter that shows every file
inline constexpr char kAllFilter[] = "すべてのﾌｧｲﾙ (*.*)";
// the recent-file item while the list is empty
inline constexpr char kRecentFilesEmpty[] = "最近使ったファイル";
// a recent-file item: its number, then the name
inline constexpr char kRecentFileFormat[] = "&%d ";
// the read-me page could not be opened: the path and the error code
inline constexpr char kReadMeFailed[] = "'%s' を開くことができません。(Error:%lu)";
// the About dialog
inline constexpr char kAboutCaption[] = "バージョン情報";
// the About dialog's font
inline constexpr char kAboutFontFace[] = "ＭＳ Ｐゴシック";
// the version line of the About dialog
inline constexpr char kAboutVersion[] = "v.2.0.0.1";
// the About dialog's button
inline constexpr char kOk[] = "OK";

enum DocStringIndex {
    windowTitle = 0,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName,
};

// One field of string 128; empty when it has none.
std::string DocString(DocStringIndex index);

} // namespace strings
