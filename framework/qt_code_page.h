#pragma once

#include <QString>

#include <string>
#include <string_view>

// The code page at the Qt boundary: QString is UTF-16 inside, so these wrap
// the conversions of core_text/code_page.h for it.

inline std::u16string_view Utf16View(const QString& s)
{
    return {reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size())};
}

std::string Cp932FromQString(const QString& s);
QString QStringFromCp932(std::string_view cp932);

// The text as the code page holds it: each character the code page lacks
// replaced by its best fit or "?". ASCII comes back as it is, unconverted.
QString QStringThroughCp932(const QString& s);
