#pragma once

#include "framework/doc_string.h"
#include "framework/prompts.h"

// The open and save choosers of the document's files: the titles "開く" and
// "名前を付けて保存", the template's filter and "すべてのﾌｧｲﾙ (*.*)", the
// template's default extension.
FileChooserOptions OpenFileChooserOptions(const CDocString& docString);
FileChooserOptions SaveFileChooserOptions(const CDocString& docString, const QString& proposedPath);
