/*
 * Carries failures from C++ code to the C interface. Code below the boundary throws a CallFailure,
 * directly or through ThrowIf; RunGuarded catches it, hands message and place to Report and
 * returns the status. Memory that goes to the caller comes from malloc, so that it can be released
 * with free.
 */
#include "libtintwr/call_failure.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

tintwr_status StatusOf(OptionErrorKind kind)
{
    switch (kind) {
    case OptionErrorKind::BadColour: return TINTWR_BAD_COLOR;
    case OptionErrorKind::ColourCount: return TINTWR_BAD_COLOR_COUNT;
    case OptionErrorKind::Conflict: return TINTWR_OPTION_CONFLICT;
    case OptionErrorKind::BadValue:
    case OptionErrorKind::None: break;
    }
    return TINTWR_BAD_OPTION;
}

// Runs inside RunGuarded's handlers, so it must not throw: it tests malloc itself and does not use
// MallocCopy. The old message is freed first, so the pointer must be null or come from malloc.
void Report(const FailureReport& report, const char* message, std::size_t line = 0, std::size_t column = 0,
    std::size_t count = 0)
{
    // A message that cannot be allocated is left out; the status still says
    // what went wrong.
    if (report.message) {
        std::free(*report.message);
        *report.message = nullptr;
        const std::size_t size = std::strlen(message);
        if (char* copy = static_cast<char*>(std::malloc(size + 1))) {
            std::memcpy(copy, message, size + 1);
            *report.message = copy;
        }
    }
    // Written even when 0, which clears a place left from before.
    if (report.line)
        *report.line = line;
    if (report.column)
        *report.column = column;
    if (report.count)
        *report.count = count;
}

} // namespace

void ThrowIf(const OptionError& error)
{
    if (error)
        throw CallFailure(StatusOf(error.kind), error.message);
}

char* MallocCopy(const char* data, std::size_t size)
{
    char* copy = static_cast<char*>(std::malloc(size + 1));
    if (!copy)
        throw std::bad_alloc();
    if (size > 0)
        std::memcpy(copy, data, size);
    copy[size] = '\0';
    return copy;
}

int RunGuarded(const std::function<void()>& call, const FailureReport& report)
{
    // CallFailure and std::length_error derive from std::exception, so their handlers must stand
    // before the general one.
    try {
        call();
        return TINTWR_OK;
    } catch (const CallFailure& e) {
        Report(report, e.what(), e.Line(), e.Column(), e.Count());
        return e.Status();
    } catch (const std::bad_alloc&) {
        Report(report, "out of memory");
        return TINTWR_OUT_OF_MEMORY;
    } catch (const std::length_error& e) {
        // A text too long for the project file's length, or for a string.
        Report(report, e.what());
        return TINTWR_BAD_OPTION;
    } catch (const std::exception& e) {
        Report(report, e.what());
        return TINTWR_OUT_OF_MEMORY;
    }
}
