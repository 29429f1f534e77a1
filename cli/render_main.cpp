/*
 * Runs the program from parsed arguments to exit status, the same way for each entry point that
 * calls it. Failures past the usage check arrive as exceptions and become status 1 with one
 * message; bad usage is status 2.
 */
#include "cli/render_main.h"

#include "cli/command_error.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/usage.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

int RenderMain(const std::vector<std::string>& arguments)
{
    // Declared outside the try so that the handlers can name the input. If parsing itself throws,
    // it still holds the default "-" and the message says standard input.
    ParseOutcome parsed;
    std::string error;
    int status = 0;
    try {
        parsed = ParseArguments(arguments);
        if (!parsed.error.empty()) {
            error = parsed.error;
            status = 2;
        } else if (parsed.options.help) {
            WriteOutput(std::nullopt, UsageText());
        } else if (parsed.options.version) {
            WriteOutput(std::nullopt, VersionText());
        } else {
            RunCommand(parsed.options);
        }
    } catch (const CommandError& e) {
        error = e.what();
        status = 1;
    } catch (const std::bad_alloc&) {
        // A text too large for the memory there is: a failure of this
        // input, not a crash.
        error = "cannot process " + InputName(parsed.options.input) + ": out of memory";
        status = 1;
    } catch (const std::exception& e) {
        error = "cannot process " + InputName(parsed.options.input) + ": " + e.what();
        status = 1;
    }
    if (!error.empty())
        std::fprintf(stderr, "tintwr-render: %s\n", error.c_str());
    // Only bad usage gets the hint.
    if (status == 2)
        std::fputs("Try 'tintwr-render --help' for more information.\n", stderr);
    return status;
}
