/*
 * Builds the help and version texts as plain strings, which the caller writes out. The help is one
 * long literal with two values put in from code, the ansi default preset and the list of preset
 * names, so these follow the preset definitions. Everything else in it is written by hand and has
 * to be kept in step with the option parser: a new option, a changed default or another exit
 * status does not show up here by itself.
 */
#include "cli/usage.h"

#include "core_base/version.h"
#include "core_options/presets.h"

namespace {

// The presets' names, comma-separated.
std::string Presets()
{
    std::string out;
    // The first name gets no separator: names a and b give "a", then "a, b". The parentheses are
    // needed because + binds tighter than ?:, and without them the first name would be dropped,
    // out would stay empty and so would the whole list.
    for (const std::string& name : PresetNames())
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

// The defaults quoted in the text repeat values set elsewhere: 12 points is the 120 tenths in
// PreviewFontOf, while 96 dpi, weight 0, the white background, the black corners and utf-8 are the
// initial values in RenderOptions. The exit statuses repeat those RenderMain gives. Change them
// together. The name in the last "page" example has to stay a preset's name, or the example fails
// when a user tries it.
std::string UsageText()
{
    // Adjacent literals are joined by the compiler, so each source line is one line of help and
    // needs its own "\n". The descriptions line up by spaces counted inside the quotes. A literal
    // cannot be added to another with +, so the preset values enter as std::string, which makes
    // the whole expression one. The default face is spelled as UTF-8 bytes in hex escapes, so it
    // does not depend on the encoding the compiler assumes for the source. In the printf example
    // "\\n" prints as a backslash and an n, for the user's shell to pass on.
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
           "A text file's lines end at LF or CR LF; its final line break ends the last line.\n"
           "A project's text is used exactly as stored.\n"
           "\n"
           "Options:\n"
           "  --colors LIST           the corner colours, comma-separated: four (top-left,\n"
           "                          top-right, bottom-left, bottom-right), two (left, right)\n"
           "                          or one (every corner); each #rgb, #rrggbb, rrggbb,\n"
           "                          rgb(r, g, b), hsl(h, s%, l%) or a CSS colour name such as\n"
           "                          red; or one preset's name (below) (default all black,\n"
           "                          for ansi "
        + std::string(kAnsiDefaultPreset)
        + ")\n"
          "  --background COLOUR     the page's background, as a colour above (default #ffffff)\n"
          "  --format FORMAT         how each character's colour is written (default font):\n"
          "                            font    <font color=\"#rrggbb\">c</font>, lines end <br> CR LF\n"
          "                            span    <span style=\"color:#rrggbb\">c</span>, lines end <br> CR LF\n"
          "                            bbcode  [color=#rrggbb]c[/color], lines end CR LF, no escaping\n"
          "                                    (tags only)\n"
          "                            ansi    the terminal's colour before each character, a\n"
          "                                    reset before each line's LF (tags only)\n"
          "  --merge                 consecutive characters of a line in the same colour share\n"
          "                          one tag (for ansi, one colour sequence)\n"
          "  --keep-blanks           write blanks as no-break spaces (&nbsp; in HTML, U+00A0 in\n"
          "                          UTF-8 BBCode) and tabs as such blanks up to the next\n"
          "                          multiple of 8 columns, so that browsers keep them\n"
          "  --blend rgb|oklab       interpolate the corners' RGB bytes (default, the program's\n"
          "                          colours) or in OKLab, as CSS gradients can, rounded back\n"
          "  --ansi-colors N         ansi's colours: 24bit (the default) or 256, the nearest\n"
          "                          of the xterm 256-colour palette\n"
          "  --font FACE             the page's font face (default \xEF\xBC\xAD\xEF\xBC\xB3 "
          "\xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF)\n"
          "  --font-size PT          the font's size in points at the dpi, one decimal at most\n"
          "                          (default 12)\n"
          "  --font-height N         the font's height as the font description holds it;\n"
          "                          not together with --font-size\n"
          "  --font-weight N         the font's weight (default 0)\n"
          "  --italic                an italic font\n"
          "  --dpi N                 the screen's pixels per inch (default 96)\n"
          "  --encoding utf-8|cp932  how INPUT is read and the output written (default utf-8);\n"
          "                          UTF-8 input must be valid UTF-8; the page declares its\n"
          "                          character set (utf-8 or Shift_JIS). In UTF-8 tags and\n"
          "                          pages every character is kept: each grapheme cluster (a\n"
          "                          letter with its accents, an emoji sequence, a flag) is one\n"
          "                          coloured piece, over the columns of its CP932 bytes where\n"
          "                          CP932 has it, else of its width (2 for wide characters,\n"
          "                          else 1)\n"
          "  --best-fit              colour UTF-8 text in CP932, as the program holds it: a\n"
          "                          character CP932 lacks becomes a similar one or \"?\", with\n"
          "                          a warning (a project always holds its text so)\n"
          "  --strict                refuse (exit 1, nothing written) a text with a character\n"
          "                          that CP932 lacks\n"
          "  -o, --output FILE       write to FILE (-oFILE too), replaced whole once complete,\n"
          "                          instead of standard output (\"-\": standard output; a pipe\n"
          "                          or a device is written as it is)\n"
          "  -h, --help              print this help\n"
          "  --version               print the version\n"
          "\n"
          "Presets, four corners each:\n"
          "  "
        + Presets()
        + "\n"
          "\n"
          "Examples:\n"
          "  printf 'Hello\\nworld\\n' | tintwr-render tags --format ansi --colors red,gold,blue,lime\n"
          "                          the 2-D gradient in a terminal: red top-left, gold\n"
          "                          top-right, blue bottom-left, lime bottom-right\n"
          "  tintwr-render page --colors ocean --keep-blanks -o art.html art.txt\n"
          "\n"
          "Exit status: 0 on success, 1 when the input cannot be read (or is not text) or\n"
          "the output cannot be written, 2 for bad usage.\n";
}

// TINTWR_VERSION has to be a macro for a string literal, since it is joined to its neighbours by
// being next to them; a number or a variable there would not compile.
std::string VersionText() { return "tintwr-render " TINTWR_VERSION "\n"; }
