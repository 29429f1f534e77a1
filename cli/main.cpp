/*
 * Parses the arguments, carries out what they ask for and prints at most one message to standard
 * error.
 */
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/usage.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseOutcome parsed = ParseArguments(args);
    std::string error;
    int status = 0;
    // The error is tested first because help can be set along with it: "--help --bogus" ends as
    // bad usage with status 2.
    if (!parsed.error.empty()) {
        error = parsed.error;
        status = 2;
    } else if (parsed.options.help) {
        status = WriteOutput(std::nullopt, UsageText(), error) ? 0 : 1;
    } else if (parsed.options.version) {
        status = WriteOutput(std::nullopt, VersionText(), error) ? 0 : 1;
    } else {
        status = RunCommand(parsed.options, error);
    }
    if (!error.empty())
        std::fprintf(stderr, "tintwr-render: %s\n", error.c_str());
    return status;
}
