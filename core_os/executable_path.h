#pragma once

#include <string>

// The running program's own executable, as /proc/self/exe names it; empty
// when the system cannot tell.
std::string ExecutablePath();
