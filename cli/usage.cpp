/*
 * Builds the program's two fixed texts from string literals; neither depends on any state, both
 * end with a line break, and printing is left to the caller.
 */
#include "cli/usage.h"

#include "core_base/version.h"

std::string UsageText()
{
    // The adjacent literals join into one string, so each output line needs its own \n; the --font
    // line spans two literals and has it only in the second. The default face is spelled in hex
    // escapes, and such an escape swallows every hex digit after it, so text placed right behind
    // one must not start with 0-9 or a-f. The defaults are typed out here as plain text, so a
    // changed default has to be changed here too.
    return "Usage:\n"
           "  tintwr-render tags [OPTIONS] [INPUT]    write the tags text\n"
           "  tintwr-render page [OPTIONS] [INPUT]    write the whole preview page\n"
           "  tintwr-render project [OPTIONS] [INPUT] -o FILE.twr\n"
           "                                          write a project file\n"
           "  tintwr-render show FILE.twr             print a project file's record\n"
           "\n"
           "INPUT is a text file or a project file (recognised by its magic, or by the\n"
           "name *.twr); absent or \"-\" reads standard input. A project's text, colours,\n"
           "font and background are used; the options given override them.\n"
           "\n"
           "Options:\n"
           "  --colors TL,TR,BL,BR    the four corner colours, #rrggbb or rrggbb (default all black)\n"
           "  --background COLOUR     the page's background (default #ffffff)\n"
           "  --font FACE             the page's font face (default \xEF\xBC\xAD\xEF\xBC\xB3 "
           "\xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF)\n"
           "  --font-height N         the font's height (default a 12-point font at the dpi)\n"
           "  --font-weight N         the font's weight (default 0)\n"
           "  --italic                an italic font\n"
           "  --dpi N                 the screen's pixels per inch (default 96)\n"
           "  --encoding utf-8|cp932  how INPUT is read and the output written (default utf-8)\n"
           "  -o FILE                 write to FILE instead of standard output (\"-\": standard\n"
           "                          output; a pipe or a device is written as it is)\n"
           "  --help                  print this help\n"
           "  --version               print the version\n";
}

std::string VersionText()
{
    // Joined while compiling, which works only as long as TINTWR_VERSION is a macro for a string
    // literal.
    return "tintwr-render " TINTWR_VERSION "\n";
}
