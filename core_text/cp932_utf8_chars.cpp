/*
 * Shares one stateless accessor to the tables, constructed on first use.
 */
#include "core_text/cp932_utf8_chars.h"

const Cp932Utf8Chars* Cp932Utf8Chars::Get()
{
    static const Cp932Utf8Chars chars;
    return &chars;
}
