/*
 * Hands out one shared object, constructed on the first call.
 */
#include "core_text/cp932_held_chars.h"

const Cp932HeldChars& Cp932HeldChars::Get()
{
    static const Cp932HeldChars chars;
    return chars;
}
