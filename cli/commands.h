#pragma once

#include "cli/options.h"

#include <string>

// Carries out the parsed command; the exit status (0, or 1 when the input
// cannot be read or the output not written, with the message in error).
int RunCommand(const RenderOptions& options, std::string& error);
