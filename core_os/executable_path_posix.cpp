/*
 * Reads the link into a buffer that doubles until the path fits.
 */
#include "core_os/executable_path.h"

#include <climits>
#include <unistd.h>
#include <vector>

std::string ExecutablePath()
{
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        // readlink truncates silently, so a full buffer may be incomplete.
        if (std::size_t(n) < buf.size())
            return std::string(buf.data(), std::size_t(n));
        buf.resize(buf.size() * 2);
    }
}
