#include "framework/qt_code_page.h"

#include "core_base/code_page.h"

std::string Cp932FromQString(const QString& s)
{
    return Cp932FromUtf16(Utf16View(s));
}

QString QStringFromCp932(std::string_view cp932)
{
    const std::u16string u = Utf16FromCp932(cp932);
    return QString::fromUtf16(u.data(), qsizetype(u.size()));
}
