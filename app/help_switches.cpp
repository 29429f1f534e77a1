/*
 * Looks through the program's arguments for the help and version switches and writes the matching
 * text to the caller's stream; the result tells the caller whether to stop there.
 */
#include "app/help_switches.h"

#include "core_base/version.h"

#include <string_view>

namespace {

constexpr std::string_view kUsage = "Usage: tintwr [QT-OPTIONS] [FILE.twr]\n"
                                    "The desktop program of Velmor Tintwright: colours every character of a text\n"
                                    "with a gradient of four corner colours and shows the page it makes.\n"
                                    "FILE.twr, when given, is opened at start-up. The program needs a display;\n"
                                    "tintwr-render does the same work from the command line.\n"
                                    "\n"
                                    "  -h, --help     print this help and exit\n"
                                    "      --version  print the version and exit\n";

} // namespace

bool AnswerHelpSwitches(int argc, const char* const* argv, std::ostream& out)
{
    // Starts at 1 because argv[0] holds the program's name. The first match wins: "--version
    // --help" prints the version alone.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return true;
        }
        if (arg == "--version") {
            // TINTWR_VERSION must be a string literal, as it is joined with its neighbours at
            // compile time.
            out << "tintwr " TINTWR_VERSION "\n";
            return true;
        }
    }
    return false;
}
