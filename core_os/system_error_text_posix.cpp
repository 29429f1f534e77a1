/*
 * Returns the C library's own wording, copied into a string.
 */
#include "core_os/system_error_text.h"

#include <cstring>

std::string SystemErrorText(int errorNumber) { return std::strerror(errorNumber); }
