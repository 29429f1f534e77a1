/*
 * Turns the argument list into RenderOptions, or into one line saying what is wrong. Parser walks
 * the list once and records values as it meets them; an option's value may consume the next
 * argument. What depends on several options, such as the allowed combinations and the default
 * corners, is settled after the walk, so the order of the options does not matter for it. The
 * first error stops the walk and is the one reported. PreviewFontOf builds a font description from
 * the finished options.
 */
#include "cli/options.h"

#include "core_base/point_font.h"
#include "core_gradient/rendered_output.h"
#include "core_options/colour_syntax.h"
#include "core_project/face_names.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// In UTF-8 like every argument.
constexpr const char* kDefaultFace = faces::kProportionalGothic;

// A decimal integer: an optional minus sign and digits, nothing else.
std::optional<long long> ParseInteger(const std::string& text, long long min, long long max)
{
    // Where the digits must start: 0, or 1 after a minus sign. For an empty text and for a lone
    // "-" that is also the end of the text, so the size test refuses both.
    std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return std::nullopt;
    // strtoll reports overflow through errno and does not clear it on success, so a stale value
    // would refuse a good number. A number too large for long long is refused, not clamped.
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || v < min || v > max)
        return std::nullopt;
    return v;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Serves one list: Run() is called once, and the helpers report by recording an error in m_out
// rather than by throwing.
class Parser
{
public:
    explicit Parser(const std::vector<std::string>& args) : m_args(args) { }

    ParseOutcome Run()
    {
        bool optionsEnded = false;
        // Counts arguments that are not options: 1 once the command is read, 2 at the input; a
        // third one is an error.
        int positionals = 0;
        // The position is a member because Value() moves it past a value it takes, so that this
        // loop does not see the value as an argument of its own.
        for (m_pos = 0; m_pos < m_args.size() && m_out.error.empty(); ++m_pos) {
            const std::string& arg = m_args[m_pos];
            if (!optionsEnded && arg == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
                // A lone "-" is too short to come here and counts as a positional. In
                // "--font-height -16" the "-16" does not come here either, since Value() has
                // consumed it.
                Option(arg);
            } else if (positionals++ == 0) {
                Command(arg);
            } else if (positionals == 2) {
                m_out.options.input = arg;
            } else {
                Fail("too many arguments: " + Quoted(arg));
            }
        }
        // Help and version need no command, so they leave before the checks below.
        if (!m_out.error.empty() || m_out.options.help || m_out.options.version)
            return m_out;
        if (m_out.options.command == RenderCommand::None)
            return Fail("missing command: tags, page, project or show (see --help)");
        // "-o -" sets outputGiven too, so it passes this check.
        if (m_out.options.command == RenderCommand::Project && !m_out.options.outputGiven)
            return Fail("the project command needs -o FILE.twr");
        RenderOptions& o = m_out.options;
        RenderChoices choices;
        // Show has no product of its own here and is checked by the rules for a project.
        choices.product = o.command == RenderCommand::Page ? RenderProduct::Page
            : o.command == RenderCommand::Tags             ? RenderProduct::Tags
                                                           : RenderProduct::Project;
        choices.style = o.style;
        choices.encoding = o.encoding;
        choices.bestFit = o.bestFit;
        choices.ansiColoursGiven = o.ansiColoursGiven;
        choices.controlsGiven = o.controlsGiven;
        choices.langGiven = o.lang.has_value();
        choices.fontHeightGiven = o.fontHeight.has_value();
        choices.fontSizeGiven = o.fontSizeTenths.has_value();
        if (OptionError e = CheckRenderRules(choices))
            return Fail(e.message);
        // Waits for the end of the list because the default depends on the format, and --format
        // may come last.
        if (!o.cornersGiven)
            o.corners = DefaultCorners(o.style.format);
        // Tells a chosen face from the default, so that the default does not override a project's
        // own face. Both go through the same conversion to CP932, and a face that fails it is bad
        // usage.
        o.faceGiven = m_face.has_value();
        if (OptionError e = FaceNameToCp932(m_face.value_or(kDefaultFace), o.faceName))
            return Fail(e.message);
        return m_out;
    }

private:
    ParseOutcome& Fail(const std::string& message)
    {
        // Keeps the first message, so a later failure cannot hide it.
        if (m_out.error.empty())
            m_out.error = message;
        return m_out;
    }

    void Check(const OptionError& e)
    {
        if (e)
            Fail(e.message);
    }

    void Command(const std::string& arg)
    {
        if (arg == "tags")
            m_out.options.command = RenderCommand::Tags;
        else if (arg == "page")
            m_out.options.command = RenderCommand::Page;
        else if (arg == "project")
            m_out.options.command = RenderCommand::Project;
        else if (arg == "show")
            m_out.options.command = RenderCommand::Show;
        else
            Fail("unknown command " + Quoted(arg));
    }

    // The option's value: after "=" in "--name=value", else the next argument.
    std::optional<std::string> Value(const std::string& name, const std::optional<std::string>& attached)
    {
        // An attached value counts even when it is empty: "--lang=" gives an empty value, not a
        // missing one.
        if (attached)
            return attached;
        if (m_pos + 1 >= m_args.size()) {
            Fail("option " + name + " needs a value");
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like, so "--font --merge" asks for a face
        // named "--merge".
        return m_args[++m_pos];
    }

    void Option(const std::string& arg)
    {
        std::string name = arg;
        std::optional<std::string> attached;
        // Splits at the first "=" only: "--font=a=b" gives the name "--font" and the value "a=b".
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            attached = arg.substr(eq + 1);
        } else if (arg.size() > 2 && arg.rfind("-o", 0) == 0) {
            // "-oFILE", as getopt takes a short option's value.
            name = "-o";
            attached = arg.substr(2);
        }
        RenderOptions& o = m_out.options;
        // With a value attached the target is still set, but Run() then returns on the error
        // before it looks at help or version.
        auto flag = [&](bool& target) {
            if (attached)
                Fail("option " + name + " takes no value");
            target = true;
        };

        if (name == "--help" || name == "-h") {
            flag(o.help);
        } else if (name == "--version") {
            flag(o.version);
        } else if (name == "--italic") {
            flag(o.italic);
        } else if (name == "--merge") {
            flag(o.style.merge);
        } else if (name == "--strict") {
            flag(o.strict);
        } else if (name == "--keep-blanks") {
            flag(o.style.keepBlanks);
        } else if (name == "--blend") {
            if (auto v = Value(name, attached))
                Check(ParseBlendName(*v, o.style.blend));
        } else if (name == "--ansi-colors") {
            if (auto v = Value(name, attached)) {
                o.ansiColoursGiven = true;
                Check(ParseAnsiColoursName(*v, o.style.ansiColours));
            }
        } else if (name == "--markdown") {
            flag(o.style.markdown);
        } else if (name == "--controls") {
            if (auto v = Value(name, attached)) {
                o.controlsGiven = true;
                Check(ParseControlsName(*v, o.style.controls));
            }
        } else if (name == "--lang") {
            if (auto v = Value(name, attached)) {
                // An empty value is stored, not ignored: it asks for no language, while an unset
                // lang leaves the encoding's default.
                if (v->empty() || IsLanguageTag(*v))
                    o.lang = *v;
                else
                    Fail("malformed language tag " + Quoted(*v)
                        + " for --lang (expected a tag such as ja or en-US, "
                          "or '' for none)");
            }
        } else if (name == "--best-fit") {
            flag(o.bestFit);
        } else if (name == "--format") {
            if (auto v = Value(name, attached))
                Check(ParseFormatName(*v, o.style.format));
        } else if (name == "--colors") {
            if (auto v = Value(name, attached))
                Colors(*v);
        } else if (name == "--background") {
            if (auto v = Value(name, attached)) {
                if (auto c = ParseColor(*v)) {
                    o.background = *c;
                    o.backgroundGiven = true;
                } else {
                    Fail("malformed colour " + Quoted(*v) + " for --background (expected " + kColourForms + ")");
                }
            }
        } else if (name == "--font") {
            if (auto v = Value(name, attached))
                m_face = *v;
        } else if (name == "--font-height") {
            // The bounds make the cast to 32 bits lossless.
            if (auto v = Number(name, attached, INT32_MIN, INT32_MAX))
                o.fontHeight = std::int32_t(*v);
        } else if (name == "--font-size") {
            if (auto v = Value(name, attached)) {
                if (auto tenths = ParseFontSizeTenths(*v))
                    o.fontSizeTenths = *tenths;
                else
                    Check(FontSizeError(*v));
            }
        } else if (name == "--font-weight") {
            if (auto v = Number(name, attached, INT32_MIN, INT32_MAX)) {
                o.fontWeight = std::int32_t(*v);
                o.fontWeightGiven = true;
            }
        } else if (name == "--dpi") {
            if (auto v = Number(name, attached, 1, 100000))
                o.dpi = int(*v);
        } else if (name == "--encoding") {
            if (auto v = Value(name, attached))
                Check(ParseEncodingName(*v, o.encoding));
        } else if (name == "-o" || name == "--output") {
            // A later -o replaces an earlier one: "-o a -o -" ends at standard output, with
            // outputGiven still true.
            if (auto v = Value(name, attached)) {
                o.outputGiven = true;
                if (v->empty())
                    Fail("option " + name + " needs a file name");
                else if (*v == "-")
                    o.output.reset();
                else
                    o.output = *v;
            }
        } else {
            Fail("unknown option " + Quoted(name));
        }
    }

    std::optional<long long> Number(
        const std::string& name, const std::optional<std::string>& attached, long long min, long long max)
    {
        auto v = Value(name, attached);
        // Value() has already recorded why there is none.
        if (!v)
            return std::nullopt;
        auto n = ParseInteger(*v, min, max);
        if (!n)
            Fail("malformed number " + Quoted(*v) + " for " + name + " (expected an integer from " + std::to_string(min)
                + " to " + std::to_string(max) + ")");
        return n;
    }

    void Colors(const std::string& list)
    {
        CornerList parsed = ParseCornerList(list);
        if (parsed.error) {
            Fail(parsed.error.message);
            return;
        }
        // Reached only when the whole list parsed, so a bad list leaves the corners as they were.
        m_out.options.corners = parsed.corners;
        m_out.options.cornersGiven = true;
    }

    // Refers to the caller's list, which must outlive the parser.
    const std::vector<std::string>& m_args;
    std::size_t m_pos = 0;
    // The face as typed, in UTF-8, until Run() converts it.
    std::optional<std::string> m_face;
    ParseOutcome m_out;
};

} // namespace

ParseOutcome ParseArguments(const std::vector<std::string>& args) { return Parser(args).Run(); }

LOGFONT PreviewFontOf(const RenderOptions& options)
{
    // Without --font-size this is 120 tenths, the default 12 points. A height given directly then
    // replaces the one worked out from size and dpi.
    LOGFONT font = MakePointFont(options.fontSizeTenths.value_or(120), options.faceName, options.dpi);
    if (options.fontHeight)
        font.lfHeight = *options.fontHeight;
    font.lfWeight = options.fontWeight;
    font.lfItalic = options.italic ? 1 : 0;
    return font;
}
