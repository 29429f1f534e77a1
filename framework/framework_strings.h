#pragma once

// The framework's own message texts and captions, as UTF-8.
namespace framework_strings {

// the title of a document without a file
inline constexpr char kUntitled[] = "無題";
// the document, the frame or the view could not be made
inline constexpr char kFailedToCreateDoc[] = "空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。";
// the save prompt; %1 the file title
inline constexpr char kAskToSave[] = "%1 への変更を保存しますか?";
// before a save over a file that another program changed since it was
// loaded or saved; %1 the file's full path
inline constexpr char kAskToOverwriteChanged[] = "%1 は他のプログラムによって変更されています。上書きしますか?";
// the title of the open chooser
inline constexpr char kOpenFileTitle[] = "開く";
// the title of the save chooser
inline constexpr char kSaveFileTitle[] = "名前を付けて保存";
// the filter that shows every file
inline constexpr char kAllFilter[] = "すべてのﾌｧｲﾙ (*.*)";
// the button that stops a long piece of work
inline constexpr char kCancel[] = "キャンセル";
// the settings could not be written at the end; the reason follows on the
// next line
inline constexpr char kSettingsNotSaved[] = "設定を保存できませんでした。";
// the reason when the settings file has other hard links; %1 its full path
inline constexpr char kSettingsFileHardLinked[] = "%1 には別の名前 (ﾊｰﾄﾞ ﾘﾝｸ) もあるため、上書きしませんでした。";
// the reason when there is no place for the settings file at all
inline constexpr char kNoSettingsFolder[]
    = "設定ファイルの置き場所がありません ($XDG_CONFIG_HOME も $HOME もわかりません)。";
// a recent-file item: its number, then the name
inline constexpr char kRecentFileFormat[] = "&%d ";

} // namespace framework_strings
