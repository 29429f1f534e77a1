#pragma once

#include <ostream>

// --help (-h) and --version are answered before the toolkit starts, so that
// they work without a display. Returns true when one of them was given and
// its text was written to out.
bool AnswerHelpSwitches(int argc, const char* const* argv, std::ostream& out);
