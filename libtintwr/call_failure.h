#pragma once

#include "core_options/option_error.h"
#include "libtintwr/tintwr.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

// A call that cannot be carried out, with its status, where in the text
// (counted from 1, 0 when nowhere) and how many characters it concerns.
// Thrown inside the library and turned into the status and the message at
// the C boundary.
class CallFailure : public std::runtime_error
{
public:
    explicit CallFailure(tintwr_status status, const std::string& message, std::size_t line = 0, std::size_t column = 0,
        std::size_t count = 0)
        : std::runtime_error(message), m_status(status), m_line(line), m_column(column), m_count(count)
    { }

    tintwr_status Status() const { return m_status; }
    std::size_t Line() const { return m_line; }
    std::size_t Column() const { return m_column; }
    std::size_t Count() const { return m_count; }

private:
    tintwr_status m_status;
    std::size_t m_line, m_column, m_count;
};

// Throws the option's error as a CallFailure, if it is one.
void ThrowIf(const OptionError& error);

// A copy of the bytes in memory of malloc, followed by a zero byte; throws
// std::bad_alloc.
char* MallocCopy(const char* data, std::size_t size);

// Where a failure is reported: its message (malloc'd) and, when given, its
// place and count.
struct FailureReport
{
    char** message;
    std::size_t* line = nullptr;
    std::size_t* column = nullptr;
    std::size_t* count = nullptr;
};

// Runs the call; what it throws becomes the returned status and the report.
// Nothing escapes into the caller's C code.
int RunGuarded(const std::function<void()>& call, const FailureReport& report);
