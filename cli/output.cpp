#include "cli/output.h"

#include "core_base/byte_stream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

bool WriteStdout(std::string_view bytes, std::string& error)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = std::string("cannot write standard output: ") + std::strerror(errno);
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}

bool WriteOutput(const std::optional<std::string>& path, std::string_view bytes, std::string& error)
{
    if (!path || *path == "-")
        return WriteStdout(bytes, error);
    try {
        // A pipe, a device or a terminal named with -o is written as it is,
        // as a shell's redirection would; a regular file is replaced
        // atomically.
        FileWriteStream file(*path, NonRegularTarget::WriteInPlace);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
    } catch (const StreamError& e) {
        error = "cannot write '" + *path + "': " + std::strerror(e.ErrorNumber());
        return false;
    }
    return true;
}
