#pragma once

// The Windows side of the platform layer only: names cross the layer in
// UTF-8 and the system takes them in UTF-16.

#include <string>
#include <string_view>

// The UTF-16 form of a UTF-8 name. Bytes that are not UTF-8 become U+FFFD,
// which no existing file is named with, so such a name is never opened as
// another file.
std::wstring WideName(std::string_view utf8);

// The UTF-8 form of a UTF-16 name (an unpaired surrogate becomes U+FFFD).
std::string Utf8Name(std::wstring_view wide);

// The errno value that stands for a Windows error code in this layer's
// failures, so that callers see the same causes as on other systems.
int ErrnoOfWin32Error(unsigned long error);

// ErrnoOfWin32Error(GetLastError()).
int ErrnoOfLastError();
