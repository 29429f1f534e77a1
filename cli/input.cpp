/*
 * Reads a command's input whole into memory, from a path or from standard input for "-", and turns
 * a stream failure into a CommandError that names the input.
 */
#include "cli/input.h"

#include "cli/command_error.h"
#include "core_os/file_stream.h"
#include "core_os/system_error_text.h"

#include <cstring>
#include <unistd.h>

std::string InputName(const std::string& path)
{
    return path == "-" ? std::string("standard input") : "'" + path + "'";
}

std::string ReadInput(const std::string& path)
{
    try {
        if (path == "-")
            return FileReadStream(STDIN_FILENO, path).ReadAll();
        return FileReadStream(path).ReadAll();
    } catch (const StreamError& e) {
        throw CommandError("cannot read " + InputName(path) + ": " + SystemErrorText(e.ErrorNumber()));
    }
}
