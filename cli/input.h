#pragma once

#include "cli/options.h"
#include "core_options/text_input.h"

#include <string>

// An input as messages name it: "standard input" for "-", else the path in
// quotes.
std::string InputName(const std::string& path);

// The whole file (standard input for "-"). Throws CommandError.
std::string ReadInput(const std::string& path);
