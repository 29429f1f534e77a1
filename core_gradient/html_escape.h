#pragma once

#include <string>
#include <string_view>

// The four replacements of the font tags, each applied to every occurrence in
// this order: "&" by "&amp;", "\"" by "&quot;", "<" by "&lt;", ">" by "&gt;".
// The ampersand goes first, so no entity is escaped twice. Nothing else is
// touched (apostrophes, blanks and control bytes go out as they are).
std::string EscapeHtmlChars(std::string_view text);
