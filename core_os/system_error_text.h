#pragma once

#include <string>

// The text that describes an errno value in messages: the same words on
// every system the program runs on, so that a message reads alike whatever
// C library the program was built with.
std::string SystemErrorText(int errorNumber);
