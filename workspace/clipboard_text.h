#pragma once

#include <QByteArray>

// The clipboard as the copy-tags command and the paste rule see it.

// Empties the clipboard and gives it the UTF-8 bytes as text/plain and, with
// html, the same bytes (shared, not copied) as text/html as well; an empty
// text still replaces what was there. False, with the clipboard untouched,
// when there is no clipboard to open.
bool SetClipboardUtf8(const QByteArray& utf8, bool html);

// True while the clipboard offers text, an empty one included.
bool ClipboardHasText();
