#pragma once

#include <QString>

#include <string>
#include <vector>

// The lines of an edit's raw text (QTextDocument::toRawText: its blocks
// separated by U+2029), each in CP932 as the edit answers GetLine. A large
// text is converted in parts on threads of their own; the text is only read,
// so it may be a copy taken on another thread.
std::vector<std::string> EditLinesOf(const QString& rawText);
