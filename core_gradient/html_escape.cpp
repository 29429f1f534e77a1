#include "core_gradient/html_escape.h"

std::string EscapeHtmlChars(std::string_view text)
{
    // Doing the four replacements in one pass gives the same bytes as four
    // passes in order: no replacement brings in a character that a later
    // one would replace, and the ampersand's is never re-escaped.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}
