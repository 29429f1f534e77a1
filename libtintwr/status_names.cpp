// The status codes' names and descriptions, and the version.
#include "core_base/version.h"
#include "libtintwr/tintwr.h"

namespace {

struct StatusText
{
    const char* name;
    const char* message;
};

// Indexed by the status value, so the order must follow tintwr_status without gaps: entry 5 is
// NOT_PROJECT because TINTWR_NOT_PROJECT is 5. A new status needs its entry here at the same
// position.
constexpr StatusText kStatuses[] = {
    {"OK", "success"},
    {"BAD_COLOR", "malformed colour"},
    {"BAD_COLOR_COUNT", "a colour list needs one, two or four colours"},
    {"BAD_OPTION", "an option's value is not one it takes"},
    {"OPTION_CONFLICT", "options that cannot go together"},
    {"NOT_PROJECT", "not a project file"},
    {"LACKING_CHARACTER", "the text holds characters that CP932 lacks"},
    {"INVALID_UTF8", "the text is not valid UTF-8"},
    {"NOT_TEXT", "the text holds a zero byte"},
    {"OUT_OF_MEMORY", "out of memory"},
    {"INVALID_ARGUMENT", "a null pointer or options not made by tintwr_options_init"},
};
constexpr StatusText kUnknown = {"UNKNOWN", "unknown status"};

const StatusText& TextOf(int status)
{
    // The table has 11 entries, so 0 to 10 are found and -1 or 11 give kUnknown. The cast keeps
    // the comparison signed.
    if (status < 0 || status >= int(sizeof kStatuses / sizeof kStatuses[0]))
        return kUnknown;
    return kStatuses[status];
}

} // namespace

extern "C" {

const char* tintwr_status_name(int status) { return TextOf(status).name; }
const char* tintwr_status_message(int status) { return TextOf(status).message; }
const char* tintwr_version(void) { return TINTWR_VERSION; }

} // extern "C"
