#pragma once

#include <string>
#include <vector>

// tintwr-render with its arguments (UTF-8, the program's name left out):
// runs the command, writes any message to standard error and gives the
// exit status. Each system's entry point hands its command line here.
int RenderMain(const std::vector<std::string>& arguments);
