#include "core_text/cp932_held_chars.h"
#include "core_text/cp932_utf8_chars.h"

// The tables of single CP932 characters that the table generator made from
// the code page's tables.
#include "core_text/cp932_char_tables.inc"
