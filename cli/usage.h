#pragma once

#include <string>

// The text that --help prints.
std::string UsageText();

// The text that --version prints.
std::string VersionText();
