/*
 * Picks one line of the newline-separated document string by its zero-based index, giving an empty
 * string when the index lies past the last line.
 */
#include "resources/strings.h"

#include <string_view>

namespace strings {

std::string DocString(DocStringIndex index)
{
    std::string_view rest = kDocString128;
    for (int i = 0; i < index; ++i) {
        const auto nl = rest.find('\n');
        if (nl == std::string_view::npos)
            return {};
        rest.remove_prefix(nl + 1);
    }
    // On the last line find gives npos, and substr then takes all that is left.
    return std::string(rest.substr(0, rest.find('\n')));
}

} // namespace strings
