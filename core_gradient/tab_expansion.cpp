/*
 * Expands tabs in one pass, the output's own length serving as the column.
 */
#include "core_gradient/tab_expansion.h"

std::string ExpandTabs(std::string_view line)
{
    std::string out;
    out.reserve(line.size() + kTabStop);
    for (char c : line) {
        // After 3 bytes a tab adds 5 blanks; after 8, a full 8.
        if (c == '\t')
            out.append(kTabStop - out.size() % kTabStop, ' ');
        else
            out += c;
    }
    return out;
}
