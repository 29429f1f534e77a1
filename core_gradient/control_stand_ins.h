#pragma once

#include <string>
#include <string_view>

// UTF-8 text made safe to print on a terminal: each C0 control but TAB, DEL
// and each C1 control written as the caret stand-in that ansi tags use
// ("^[" for ESC, "M-^[" for U+009B), so that a value read from someone
// else's file cannot set the title or move the cursor. Everything else is
// kept byte for byte.
std::string WithControlStandIns(std::string_view utf8);
