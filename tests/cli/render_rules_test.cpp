/*
 * These tests check the program's option rules, output formats, colours, encodings and refusals.
 * Most are tables whose rows run the real program through the Render fixture and compare its exit
 * status, standard output and standard error. Others call the code behind it directly:
 * ParseArguments for font heights, BuildTagsText and BuildPreviewPage for the bytes that the
 * program must reproduce, and OutputWriter for the order of its writes. Where a run must be
 * refused, a file holding "old" often serves as the output target, so that an unwanted write
 * shows.
 */
#include "cli/input.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/render_fixture.h"
#include "core_gradient/page.h"
#include "core_gradient/tags_text.h"
#include "core_text/code_page.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using namespace render_test;

TEST(RenderOptions, FontSizeInPointsAtTheDpi)
{
    // A size in points becomes a negative height of points * dpi / 72: 12 at 96 dpi gives -16,
    // 10.5 gives -14, and 9 at 120 dpi gives -15. A height given with --font-height is taken as it
    // is.
    const struct
    {
        std::vector<std::string> args;
        std::int32_t height;
    } cases[] = {
        {{"page"}, -16},
        {{"page", "--font-size", "12"}, -16},
        {{"page", "--font-size=10.5"}, -14},
        {{"page", "--font-size", "9", "--dpi", "120"}, -15},
        {{"page", "--font-height", "-20"}, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ParseOutcome p = ParseArguments(c.args);
        // An ASSERT, because the options of a failed parse say nothing about the height.
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(PreviewFontOf(p.options).lfHeight, c.height);
    }
}

struct Case
{
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
};

// The four colours are the corners in the order top left, top right, bottom left, bottom right.
// Here the first line is red and the last blue, whatever the column, so neighbours on a line share
// a colour and --merge has something to join.
const std::string kRedOverBlue = "red,red,blue,blue";

TEST_F(Render, WritesEveryFormat)
{
    // Without --merge each character has its own tag, even beside one of the same colour. The HTML
    // forms escape "&" and "<", while BBCode leaves them. The HTML and BBCode lines end in CR LF;
    // ansi lines end in a reset and LF, also the blank line and a last line that came without a
    // break. "#abc" doubles its digits to #aabbcc. The 10.5 point font becomes height -14, which
    // is 10.5 points again and is written as 11pt.
    const Case cases[] = {
        {"font", {"tags", "--colors", kRedOverBlue}, "a&\n<\n",
            Tag("#ff0000", "a") + Tag("#ff0000", "&amp;") + kBr + Tag("#0000ff", "&lt;") + kBr},
        {"font merged", {"tags", "--merge", "--colors", kRedOverBlue}, "a&\n<\n",
            Tag("#ff0000", "a&amp;") + kBr + Tag("#0000ff", "&lt;") + kBr},
        {"span merged, double-byte", {"tags", "--format", "span", "--merge", "--colors", "red"}, "a\xE3\x81\x82\n",
            "<span style=\"color:#ff0000\">a\xE3\x81\x82</span>" + kBr},
        {"bbcode", {"tags", "--format=bbcode", "--colors", kRedOverBlue}, "a&\n<\n",
            "[color=#ff0000]a[/color][color=#ff0000]&[/color]\r\n[color=#0000ff]<[/color]\r\n"},
        {"ansi", {"tags", "--format", "ansi", "--colors", "red,blue"}, "ab\n",
            "\x1b[38;2;255;0;0ma\x1b[38;2;0;0;255mb\x1b[0m\n"},
        {"ansi merged", {"tags", "--format", "ansi", "--merge", "--colors", "red"}, "ab\n\ncd",
            "\x1b[38;2;255;0;0mab\x1b[0m\n\x1b[0m\n\x1b[38;2;255;0;0mcd\x1b[0m\n"},
        {"page of spans in cp932", {"page", "--format", "span", "--encoding", "cp932", "--font", "A"}, "a",
            "<html><head><meta charset=\"Shift_JIS\"></head><body bgcolor=\"#ffffff\" style=\"font-family:'A';"
            "font-style:normal;font-weight:0;font-size:12pt;\">\r\n\r\n<span style=\"color:#000000\">a</span>"
                + kBr + "\r\n</body></html>\r\n"},
        {"page with a font size",
            {"page", "--format", "span", "--font", "A", "--font-size", "10.5", "--background", "#abc"}, "a",
            "<html lang=\"ja\"><head><meta charset=\"utf-8\"></head><body bgcolor=\"#aabbcc\" style=\"font-family:'A';"
            "font-style:normal;font-weight:0;font-size:11pt;\">\r\n\r\n<span style=\"color:#000000\">a</span>"
                + kBr + "\r\n</body></html>\r\n"},
        {"standard output as -o -", {"tags", "-o", "-"}, "a", Tag("#000000", "a") + kBr},
        // The text's controls reach the terminal only as stand-ins, unless raw.
        {"ansi controls", {"tags", "--format", "ansi", "--merge", "--colors", "red"}, "a\x1b]2;X\x07\rb\x7f\xc2\x9b\n",
            "\x1b[38;2;255;0;0ma^[]2;X^G^Mb^?M-^[\x1b[0m\n"},
        {"ansi raw controls", {"tags", "--format", "ansi", "--merge", "--colors", "red", "--controls", "raw"},
            "a\x1b[5;1H\rb\n", "\x1b[38;2;255;0;0ma\x1b[5;1H\rb\x1b[0m\n"},
        {"markdown", {"tags", "--markdown", "--merge", "--colors", "red"}, "*a*\n1. _\n",
            Tag("#ff0000", "&#42;a&#42;") + kBr + Tag("#ff0000", "1&#46; &#95;") + kBr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = Run(c.args, c.input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
    // Run has removed its own files and no row names an output file, so anything left here would
    // be a stray of the program.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 0);
}

TEST_F(Render, RefusesBadFormatsAndFontOptions)
{
    // Each message is the start of the reason, not always the whole of it: "malformed size
    // '10.25'" leaves out the option's name that follows. The rows cover options used with the
    // wrong command or format, values outside the known set, and pairs that exclude each other.
    // The language tag with a quote must be refused because it would end the lang attribute of the
    // page.
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"page", "--format", "ansi"}, "the page command cannot use --format ansi"},
        // BBCode escapes nothing: a "<script>" in the text would run in the page.
        {{"page", "--format", "bbcode", "--merge"},
            "the page command cannot use --format bbcode, whose text is not HTML (use --format span for a page)"},
        {{"tags", "--format", "html"}, "unknown format 'html'"},
        {{"tags", "--ansi-colors", "256"}, "--ansi-colors is for --format ansi"},
        {{"tags", "--format", "ansi", "--ansi-colors=16"}, "unknown colours '16' for --ansi-colors (24bit or 256)"},
        {{"tags", "--blend", "hsl"}, "unknown blend 'hsl' (rgb or oklab)"},
        {{"tags", "--controls", "raw"}, "--controls is for --format ansi"},
        {{"tags", "--format", "ansi", "--controls", "hidden"},
            "unknown controls 'hidden' for --controls (visible or raw)"},
        {{"tags", "--lang", "ja"}, "--lang is for the page command"},
        {{"page", "--lang", "ja\"><script>"}, "malformed language tag 'ja\"><script>' for --lang"},
        {{"page", "--lang=en_US"}, "malformed language tag 'en_US'"},
        {{"page", "--markdown"}, "--markdown is for the tags command"},
        {{"tags", "--format", "bbcode", "--markdown"}, "--markdown is for --format font or span"},
        {{"tags", "--format", "ansi", "--keep-blanks"},
            "--keep-blanks is for the HTML and BBCode formats (a terminal keeps blanks as they are)"},
        {{"tags", "--format", "bbcode", "--keep-blanks", "--encoding", "cp932"},
            "--keep-blanks with --format bbcode needs --encoding utf-8 (CP932 has no no-break space)"},
        {{"tags", "--colors", "rgb(1,2)"}, "malformed colour 'rgb(1,2)' in --colors"},
        {{"tags", "--merge=yes"}, "option --merge takes no value"},
        {{"page", "--font-size", "12", "--font-height", "-16"},
            "--font-size and --font-height cannot be given together"},
        {{"page", "--font-size", "0"}, "malformed size '0' for --font-size"},
        {{"page", "--font-size", "10.25"}, "malformed size '10.25'"},
        {{"page", "--font-size", "-3"}, "malformed size '-3'"},
        {{"tags", "--colors", "red,#12"}, "malformed colour '#12' in --colors"},
        {{"page", "--background", "red,blue"}, "malformed colour 'red,blue' for --background"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        RunResult r = Run(c.args, "a");
        EXPECT_EQ(r.status, 2);
        // Bad usage is found before the text is turned into output, so not even a part of a page
        // may appear.
        EXPECT_EQ(r.out, "");
        // rfind with position 0 looks only at the start, so this is a prefix test.
        EXPECT_EQ(r.err.rfind("tintwr-render: " + c.message, 0), 0u) << r.err;
        // With status 2 this also requires the closing line that points to --help.
        ExpectReasonLines(r);
    }
}

TEST_F(Render, TerminalColorsAndPresets)
{
    WriteFile(m_dir / "in.txt", "ab\n");
    // The project must exist before the table runs, since one row reads its colours from in.twr; a
    // failure here ends the test.
    ASSERT_EQ(Run({"project", "in.txt", "-o", "in.twr", "--colors", "red,blue"}).status, 0);
    // Two colours run from left to right, so "ab" gets one each. In the 256-colour form an index
    // is 16 + 36r + 6g + b with steps from 0 to 5: (255,75,43) is nearest to r=5, g=1, b=0, which
    // gives 202, and (255,176,0) gives 214. Halfway from black to white, oklab has lightness 0.5,
    // which is #636363, where a mix in rgb would give 7f. The tab after "a" starts at column 1 and
    // reaches column 8, so seven no-break spaces take its place.
    const Case cases[] = {
        // With no colours given, ansi takes the sunset preset's.
        {"ansi default", {"tags", "--format", "ansi"}, "ab\n", "\x1b[38;2;255;75;43ma\x1b[38;2;255;176;0mb\x1b[0m\n"},
        {"ansi default, 256", {"tags", "--format=ansi", "--ansi-colors", "256"}, "ab\n",
            "\x1b[38;5;202ma\x1b[38;5;214mb\x1b[0m\n"},
        {"ansi, 24 bits asked", {"tags", "--format=ansi", "--ansi-colors=24bit", "--colors", "#010203"}, "a",
            "\x1b[38;2;1;2;3ma\x1b[0m\n"},
        {"ansi of a project: its colours", {"tags", "--format", "ansi", "in.twr"}, "",
            "\x1b[38;2;255;0;0ma\x1b[38;2;0;0;255mb\x1b[0m\n"},
        {"other formats stay black", {"tags", "--format", "span"}, "a", "<span style=\"color:#000000\">a</span>" + kBr},
        {"a preset for any format", {"tags", "--format", "bbcode", "--colors", "fire"}, "ab",
            "[color=#ffe259]a[/color][color=#ff8c1a]b[/color]\r\n"},
        {"oklab", {"tags", "--blend", "oklab", "--colors", "black,white"}, "abc",
            Tag("#000000", "a") + Tag("#636363", "b") + Tag("#ffffff", "c") + kBr},
        {"blanks kept in UTF-8 BBCode", {"tags", "--format", "bbcode", "--keep-blanks", "--merge"}, "a\tb",
            "[color=#000000]a\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0"
            "b[/color]\r\n"},
        {"blanks kept in a page", {"page", "--keep-blanks", "--merge", "--font", "A"}, " a",
            "<html lang=\"ja\"><head><meta charset=\"utf-8\"></head><body bgcolor=\"#ffffff\" style=\"font-family:'A';"
            "font-style:normal;font-weight:0;font-size:12pt;\">\r\n\r\n<font color=\"#000000\">&nbsp;a</font>"
                + kBr + "\r\n</body></html>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = Run(c.args, c.input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(Render, ShortOptionsAsGetoptTakesThem)
{
    // The value may be joined to the short option without a blank, and to the long one with "=".
    // Both must name the same kind of target, so the files are compared with the same text.
    RunResult r = Run({"tags", "-oout.html"}, "a");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadFile(m_dir / "out.html"), Tag("#000000", "a") + kBr);
    r = Run({"tags", "--output=long.html"}, "a");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadFile(m_dir / "long.html"), Tag("#000000", "a") + kBr);
    RunResult help = Run({"-h"});
    EXPECT_EQ(help.status, 0);
    // Comparing the two runs keeps the help's wording out of this test, apart from the example
    // below.
    EXPECT_EQ(help.out, Run({"--help"}).out);
    // The help shows the two-dimensional gradient in one line.
    EXPECT_NE(help.out.find("Examples:\n  printf 'Hello\\nworld\\n' | tintwr-render tags --format ansi --colors "
                            "red,gold,blue,lime\n"),
        std::string::npos);
}

TEST_F(Render, ReportsCharactersThatCp932Lacks)
{
    // The target starts as "old" in every row, so its content afterwards tells whether the program
    // wrote.
    WriteFile(m_dir / "keep.html", "old");
    // Ā, é (which becomes e) and the emoji are not in CP932; "?" itself is
    // no replacement. Only the best fit and a project replace them.
    const std::string several = "x\n\xE3\x81\x82\xF0\x9F\x98\x80\xC3\xA9\n\xC4\x80";
    const std::string severalReplaced
        = "tintwr-render: warning: 3 characters that CP932 lacks were replaced (the first on line 2, column 2)\n";
    // The args here are either one command that takes the place of "tags", or options to add to
    // it. Replacement is a warning with status 0, while --strict turns the same finding into a
    // failure with status 1, even together with --best-fit.
    const struct
    {
        const char* name;
        std::string input;
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {"none", "a?\xE3\x81\x82\n", {"--best-fit"}, 0, ""},
        {"one", "?a\n?b\xC4\x80", {"--best-fit"}, 0,
            "tintwr-render: warning: 1 character that CP932 lacks was replaced (the first on line 2, column 3)\n"},
        {"several", several, {"--best-fit"}, 0, severalReplaced},
        {"kept", several, {}, 0, ""},
        {"kept in a page", several, {"page"}, 0, ""},
        {"a project holds CP932", several, {"project"}, 0, severalReplaced},
        {"strict, none", "a?\n", {"--strict"}, 0, ""},
        {"strict", "a\n\xE3\x81\x82\xC3\xA9", {"--strict"}, 1,
            "tintwr-render: 1 character that CP932 lacks (the first on line 2, column 2); nothing written "
            "(--strict)\n"},
        {"strict, best fit", "a\n\xE3\x81\x82\xC3\xA9", {"--strict", "--best-fit"}, 1,
            "tintwr-render: 1 character that CP932 lacks (the first on line 2, column 2); nothing written "
            "(--strict)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"tags", "-o", "keep.html"};
        // The test for empty comes first because the row "kept" has no args, and args[0] would not
        // exist.
        if (!c.args.empty() && (c.args[0] == "page" || c.args[0] == "project"))
            args[0] = c.args[0];
        else
            args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = Run(args, c.input);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        // Both sides are truth values: the old content must remain exactly when the run failed,
        // and must be gone when it succeeded.
        EXPECT_EQ(ReadFile(m_dir / "keep.html") == "old", c.status != 0);
        // Put back for the next row, whose check would otherwise see this row's output.
        WriteFile(m_dir / "keep.html", "old");
    }
    // In CP932 nothing is converted, so nothing is replaced.
    RunResult r = Run({"tags", "--encoding", "cp932", "--strict"}, "\xC3\xA9?");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST_F(Render, RefusesTextThatIsNotValidUtf8)
{
    WriteFile(m_dir / "keep.html", "old");
    WriteFile(m_dir / "sjis.txt", "ok\n\x82\xA0\x82\xA2");
    // Columns count characters before the bad byte, and a byte order mark is not counted: in "cut
    // " plus a character that breaks off, the bad one is column 5. ED A0 80 would be a surrogate,
    // C0 AF is a longer form than its character needs, and F8 starts no UTF-8 sequence. Each is
    // refused, with --best-fit and --strict too, since those deal with valid characters that CP932
    // lacks.
    const struct
    {
        std::vector<std::string> args;
        std::string input;
        std::string err;
    } cases[] = {
        {{"tags", "sjis.txt"}, "", "'sjis.txt' is not valid UTF-8 (the first bad byte on line 2, column 1)"},
        {{"tags"}, "ab\xFF", "standard input is not valid UTF-8 (the first bad byte on line 1, column 3)"},
        {{"page"}, "\xC3\xA9\n\xE2\x86\x92\xED\xA0\x80", "(the first bad byte on line 2, column 2)"},
        {{"tags", "--best-fit"},
            "\xEF\xBB\xBF"
            "cut \xE3\x81",
            "(the first bad byte on line 1, column 5)"},
        {{"tags", "--strict"}, "\xC0\xAF", "(the first bad byte on line 1, column 1)"},
        {{"project"}, "a\n\n\xF8", "(the first bad byte on line 3, column 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        // Every row writes to the same target, so one look at it after the loop covers them all.
        args.insert(args.end(), {"-o", "keep.html"});
        RunResult r = Run(args, c.input);
        EXPECT_EQ(r.status, 1);
        // A search and not a comparison, because some rows give only the end of the reason. The
        // hint about the encoding must follow the position directly and end the line.
        EXPECT_NE(r.err.find(c.err + "; for Shift_JIS text use --encoding cp932\n"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(ReadFile(m_dir / "keep.html"), "old");
    // In CP932 the same bytes are text.
    EXPECT_EQ(Run({"tags", "sjis.txt", "--encoding", "cp932"}).status, 0);
}

TEST_F(Render, RefusesTextWithAZeroByte)
{
    WriteFile(m_dir / "zero_byte.txt", std::string("a\nb\nc\0d\n", 8));
    WriteFile(m_dir / "keep.html", "old");
    // An encoding of cp932 does not let the byte through either. The row without -o would write to
    // standard output, which the loop requires to be empty; the others have keep.html as their
    // target.
    const struct
    {
        std::vector<std::string> args;
        std::string input;
        std::string message;
    } cases[] = {
        {{"tags", "zero_byte.txt", "-o", "keep.html"}, "",
            "'zero_byte.txt' is not text: it holds a zero byte on line 3"},
        {{"page", "--encoding", "cp932"}, std::string("\0", 1),
            "standard input is not text: it holds a zero byte on line 1"},
        {{"project", "-o", "keep.html"}, std::string("a\r\n\r\n\0", 6), "zero byte on line 3"},
    };
    // These are failures of the input and not of usage, so the status is 1 and no line about
    // --help follows.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        RunResult r = Run(c.args, c.input);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        ExpectReasonLines(r);
    }
    EXPECT_EQ(ReadFile(m_dir / "keep.html"), "old");
}

TEST_F(Render, ProjectOfATextGivesWhatTheTextGives)
{
    // The texts differ in how they end: with a break, without one, with a blank line, with nothing
    // but a break, or empty. A project has to keep these apart for its output to match that of the
    // text file.
    const std::string texts[] = {"a\nb\n", "a\nb", "a\nb\n\n", "\n", "", "a\r\n\r\n", "\xE3\x81\x82\n"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        WriteFile(m_dir / "in.txt", text);
        // The project stores the four colours, so the run that reads it below gives none, while
        // the run on the text repeats them.
        ASSERT_EQ(Run({"project", "in.txt", "-o", "in.twr", "--colors", "red,blue,lime,white"}).status, 0);
        for (const char* command : {"tags", "page"}) {
            RunResult fromText = Run({command, "in.txt", "--colors", "red,blue,lime,white"});
            RunResult fromProject = Run({command, "in.twr"});
            EXPECT_EQ(fromProject.status, 0);
            EXPECT_EQ(fromProject.out, fromText.out);
        }
    }
    // A project written to standard output is the same project.
    RunResult piped = Run({"project", "in.txt", "-o", "-", "--colors", "red,blue,lime,white"});
    // After the loop in.txt and in.twr both hold the last text, so the two projects compared here
    // have the same source and colours.
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, ReadFile(m_dir / "in.twr"));
}

// Lines of CP932 characters of every kind, escaped ones included.
std::vector<std::string> SampleLines(std::size_t count, std::mt19937& rng)
{
    // Each piece is one whole character, so no line ends in half of a double-byte one. Some have
    // 0x5C or 0x40 as their second byte, which alone would be the ASCII "\" or "@"; code that
    // looked at single bytes would take them apart. 0xB1 and 0xDF are characters of one byte.
    const char* const pieces[] = {"a", "Z", " ", "\t", "&", "\"", "<", ">", "'", "\xB1", "\xDF", "\x82\xA0", "\x95\x5C",
        "\x83\x5C", "\x81\x81", "\xE0\x40", "\x88\xEA"};
    std::vector<std::string> lines(count);
    for (auto& line : lines)
        for (std::size_t k = rng() % 200; k > 0; --k)
            line += pieces[rng() % std::size(pieces)];
    return lines;
}

TEST_F(Render, FontFormatIsTheProgramsTagsText)
{
    std::mt19937 rng(7);
    // The same four colours as in the string below, which the program gets: RGB(0, 128, 64) is
    // #008040. Change both together.
    const std::array<COLORREF, 4> corners = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 64)};
    const std::string colors = "#ffffff,#ff0000,#0000ff,#008040";
    // Large enough that the output goes out in many pieces.
    const std::vector<std::string> lines = SampleLines(3000, rng);
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    WriteFile(m_dir / "in.txt", text);
    // The expected text comes from the library on the same lines, so this test holds the program
    // to the library and not to a copy of the tags.
    const std::string tags = BuildTagsText(lines, corners);

    RunResult cp932 = Run({"tags", "in.txt", "--encoding", "cp932", "--colors", colors});
    EXPECT_EQ(cp932.status, 0);
    // A comparison inside EXPECT_TRUE prints only the short message on failure; EXPECT_EQ would
    // print both texts, with their thousands of lines.
    EXPECT_TRUE(cp932.out == tags) << "tags in CP932 differ";

    // The page is the program's preview page with its character set declared.
    ParseOutcome p = ParseArguments({"page", "--encoding", "cp932"});
    std::string page = BuildPreviewPage(RGB(255, 255, 255), PreviewFontOf(p.options), tags, 96);
    // The insertion below counts on "<html>" being the first six characters, with the body right
    // after it.
    ASSERT_EQ(page.rfind("<html><body ", 0), 0u);
    page.insert(6, "<head><meta charset=\"Shift_JIS\"></head>");
    RunResult cp932Page = Run({"page", "in.txt", "--encoding", "cp932", "--colors", colors});
    EXPECT_TRUE(cp932Page.out == page) << "page in CP932 differs";

    // In UTF-8 every character is kept, and a text that CP932 holds comes
    // out as through CP932, with the best fit or without.
    WriteFile(m_dir / "in8.txt", Utf8FromCp932(text));
    // The expected text is the CP932 result converted as a whole. It can match only if the colours
    // too are the same, so a double-byte character must cover as many columns in UTF-8 as it has
    // bytes in CP932.
    for (bool bestFit : {false, true}) {
        SCOPED_TRACE(bestFit);
        std::vector<std::string> args = {"tags", "in8.txt", "--colors", colors, "-o", "out.html"};
        if (bestFit)
            args.push_back("--best-fit");
        RunResult utf8 = Run(args);
        EXPECT_EQ(utf8.status, 0);
        EXPECT_TRUE(ReadFile(m_dir / "out.html") == Utf8FromCp932(tags)) << "tags in UTF-8 differ";
    }
}

// Pieces of every size, smaller and larger than one gathered write and
// exactly its size, reach the file whole and in their order.
TEST_F(Render, OutputKeepsPiecesInOrder)
{
    // Small pieces stand before and between the large ones, so that a large write meets both an
    // empty buffer and one that already holds something, and must not overtake it.
    const std::size_t sizes[] = {10, 300 * 1024, 5, 256 * 1024, 256 * 1024, 1, 256 * 1024 - 1, 2, 256 * 1024};
    std::string expected;
    {
        // The block ends the writer's life before the file is read back.
        OutputWriter out((m_dir / "out.bin").string());
        char fill = 'a';
        for (const std::size_t size : sizes) {
            // Each piece has its own letter, "a" to "i", so even two neighbours of equal size
            // cannot change places unnoticed.
            const std::string piece(size, fill++);
            out.Write(piece.data(), piece.size());
            expected += piece;
        }
        // Called once, after the last piece; the content is judged only after it.
        out.Commit();
    }
    EXPECT_TRUE(ReadFile(m_dir / "out.bin") == expected);
}

} // namespace
