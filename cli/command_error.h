#pragma once

#include <stdexcept>

// A command that cannot be carried out: an input that cannot be read or is
// not what it should be, an output that cannot be written. The message is
// complete (it names the file and what went wrong); main reports it and
// exits with status 1.
class CommandError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
