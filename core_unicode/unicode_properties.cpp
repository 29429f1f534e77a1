#include "core_unicode/unicode_properties.h"

#include "core_unicode/unicode_tables.inc"
