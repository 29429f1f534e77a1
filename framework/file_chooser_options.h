#pragma once

#include "framework/prompts.h"

// The open and save choosers of the document's files: the titles "開く" and
// "名前を付けて保存", the template's filter and "すべてのﾌｧｲﾙ (*.*)", the
// template's default extension.
FileChooserOptions OpenFileChooserOptions();
FileChooserOptions SaveFileChooserOptions(const QString& proposedPath);
