#include "core_text/unicode_properties.h"

#include "core_text/unicode_tables.inc"
