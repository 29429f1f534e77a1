/*
 * Converts between QString and CP932 bytes, and QStringThroughCp932 chains both directions to show
 * what survives the code page.
 */
#include "framework/qt_code_page.h"

#include "core_text/code_page.h"

std::string Cp932FromQString(const QString& s) { return Cp932FromUtf16(Utf16View(s)); }

QString QStringFromCp932(std::string_view cp932)
{
    // Decoded straight into the string: one UTF-16 unit at most per byte.
    QString out(qsizetype(MaxUtf16FromCp932(cp932.size())), Qt::Uninitialized);
    // The buffer starts uninitialised at its upper bound, so the resize to the written count must
    // follow to drop the unwritten tail.
    const CodePageStep r = ConvertUtf16FromCp932(cp932, reinterpret_cast<char16_t*>(out.data()), true);
    out.resize(qsizetype(r.written));
    return out;
}

QString QStringThroughCp932(const QString& s)
{
    const std::u16string_view units = Utf16View(s);
    bool ascii = true;
    for (char16_t u : units)
        ascii = ascii && u < 0x80;
    return ascii ? s : QStringFromCp932(Cp932FromQString(s));
}
