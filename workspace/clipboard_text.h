#pragma once

#include <string_view>

// The clipboard as the copy-tags command and the paste rule see it.

// Empties the clipboard and gives it the CP932 bytes as Unicode text, the
// only format placed; an empty text still replaces what was there. False,
// with the clipboard untouched, when there is no clipboard to open; when the
// text cannot be made, the clipboard is left empty.
bool SetClipboardText(std::string_view cp932);

// True while the clipboard offers text, an empty one included.
bool ClipboardHasText();
