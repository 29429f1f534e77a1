#pragma once

#include <string>
#include <string_view>

// The face name (CP932 bytes) as the inside of a single-quoted CSS string
// that stays one string whichever way the page's bytes are read: as
// Shift_JIS, as UTF-8, or by any decoder that keeps ASCII bytes as they are.
// ASCII letters, digits and blanks, and every whole double-byte character,
// keep their bytes, so a face of a font list comes out unchanged. Every
// other character becomes a CSS hex escape of its code point with a blank
// after it ("\27 ", "\5c ", "\0a ", "\ff71 "); a byte that is no character
// (a lead byte without its trail, an undefined code) becomes "\fffd ". No
// quote, backslash, line break, "&", "<" or ">" is left as it is, so the
// result also needs no HTML escaping inside an attribute or a style
// element.
std::string EscapeFaceName(std::string_view face);
