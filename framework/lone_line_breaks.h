#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// A text edit's lines are the runs between CR LF pairs. A CR or an LF of a
// text that is not part of such a pair is a character of its line, and the
// edit shows it as a visible mark: U+240D for CR, U+240A for LF. Neither
// mark is a character of the code page, so in the edit a mark always
// stands for its byte, and the byte comes back when the text is read.

inline constexpr char16_t kLoneCrMark = u'\u240D';
inline constexpr char16_t kLoneLfMark = u'\u240A';

// The edit's text for CP932 bytes: each CR LF pair a line break ("\n"),
// each lone CR or LF its mark.
QString EditTextFromCp932(std::string_view cp932);

// The CP932 bytes of one line of the edit, its marks turned back into CR
// and LF.
std::string Cp932FromEditLine(std::u16string_view line);
std::string Cp932FromEditLine(QStringView line);

// The text as the code page holds it (QStringThroughCp932), its marks kept.
QString ThroughCp932KeepingMarks(const QString& text);
