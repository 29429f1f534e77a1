#pragma once

#include "core_base/version.h"
#include "core_project/face_names.h"

// The program's string table, as UTF-8: the application title, the
// document string and the program's own messages and captions.

namespace strings {

// the application title, the caption of every message box
inline constexpr char kAppTitle[] = "Velmor Tintwright";
// the document string: window title, document name, new-file name, filter
// name, filter extension, file type identifier and file type name, one per
// line
inline constexpr char kDocString[] = "Velmor Tintwright\n\nTWR\nTWR ファイル (*.twr)\n.twr\n\n";
// the read-me page could not be opened: the path and the error code
inline constexpr char kReadMeFailed[] = "'%s' を開くことができません。(Error:%lu)";
// the program started where there is no display: one line on standard error,
// in Japanese and in English
inline constexpr char kNoDisplay[] = "ディスプレイに接続できません。 (tintwr: cannot open display)";
// the About dialog
inline constexpr char kAboutCaption[] = "バージョン情報";
// the About dialog's font
inline constexpr const char* kAboutFontFace = faces::kProportionalGothic;
// the version line of the About dialog
inline constexpr char kAboutVersion[] = "v." TINTWR_VERSION;
// the About dialog's button
inline constexpr char kOk[] = "OK";
// the corner colour boxes' accessible names, in corner order, and their
// description
inline constexpr const char* kColorBoxNames[4] = {"左上の色", "右上の色", "左下の色", "右下の色"};
inline constexpr char kColorBoxDescription[] = "ダブルクリックか Enter キーで色を選びます";
// shown on the preview and source tabs in place of a page too large to make
inline constexpr char kPageTooLarge[] = "テキストが大きすぎるため、プレビューを表示できません。";
// shown over the tabs while a large page is being written
inline constexpr char kWritingPreview[] = "プレビューを作成しています...";
// shown over the preview from the tab click until the browser has the page
inline constexpr char kLoadingPreview[] = "プレビューを読み込んでいます...";
// shown while a large project's text is read into the edit
inline constexpr char kLoadingProject[] = "読み込んでいます...";
// a project refused for a line too long to edit (%1 the limit in bytes, %2
// the first such line's number, %3 its length), with the way to colour it
// all the same; and an edit refused for making one (%1 the limit)
inline constexpr char kProjectLineTooLong[]
    = "長すぎる行があるため、このプロジェクトを開けません。%2 行目が %3 バイトあります (1 行は %1 バイトまで)。"
      "このテキストは tintwr-render で HTML にできます。";
inline constexpr char kLineTooLong[] = "行が長すぎます。1 行は %1 バイトまでです。";
// copying the tags refused
inline constexpr char kTagsTooLarge[] = "生成タグが大きすぎるため、クリップボードへコピーできません。";
// a text too large for the memory there is to generate, show or copy
inline constexpr char kOutOfMemory[] = "ﾒﾓﾘが不足しています。";

// the preview's context menu
inline constexpr char kPreviewCopy[] = "コピー(&C)";
inline constexpr char kPreviewSelectAll[] = "すべて選択(&A)";
inline constexpr char kPreviewRefresh[] = "最新の情報に更新(&R)";

} // namespace strings
