/*
 * These tests run the program on texts, on project files and on each kind of output target, and
 * compare complete outputs and error lines. Helpers build the expected pages, and the tables pair
 * arguments and input with the result. The project tests compare a run on a project with a run on
 * the equivalent text and options, or build a ProjectRecord, write it with WriteProject and hand
 * the file to the program. The failure tests also look at the folder afterwards, to see that old
 * files are unchanged and no others were added.
 */
#include "cli/input.h"
#include "cli/options.h"
#include "cli/render_fixture.h"
#include "core_gradient/tags_text.h"
#include "core_project/project_codec.h"
#include "core_text/code_page.h"
#include "support/hostile_faces.h"
#include "support/lone_line_break_cases.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace render_test;

// "ＭＳ Ｐゴシック" in UTF-8, the default face.
const std::string kDefaultFace
    = "\xEF\xBC\xAD\xEF\xBC\xB3\x20\xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";

// The frame around the tags; each line of tags already ends in its own break, so none is added
// between them and the closing part.
std::string Page(const std::string& bg, const std::string& style, const std::string& tags)
{
    return "<html><body bgcolor=\"" + bg + "\" style=\"" + style + "\">\r\n\r\n" + tags + "\r\n</body></html>\r\n";
}

// The page declares its character set right after "<html>".
// The program's page with the head that declares its character set, and
// the language given to its <html>.
std::string Utf8Page(
    const std::string& bg, const std::string& style, const std::string& tags, const std::string& lang = " lang=\"ja\"")
{
    // The order matters: the head goes in at 6, after "<html>", and then the language at 5, before
    // its ">". The other way round, the longer tag would have moved the place for the head.
    return Page(bg, style, tags).insert(6, "<head><meta charset=\"utf-8\"></head>").insert(5, lang);
}
std::string ShiftJisPage(
    const std::string& bg, const std::string& style, const std::string& tags, const std::string& lang = "")
{
    // With CP932 the language is empty unless given, where a UTF-8 page has "ja" by default.
    return Page(bg, style, tags).insert(6, "<head><meta charset=\"Shift_JIS\"></head>").insert(5, lang);
}

struct Success
{
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    // Rows that expect no warning leave this out.
    std::string err = "";
};

// 12pt is what the default height of -16 gives at 96 dpi: 16 * 72 / 96.
const std::string kFaceA = "font-family:'A';font-style:normal;font-weight:0;font-size:12pt;";

TEST_F(Render, WritesTagsAndPages)
{
    // The first row shows the blend in both directions. Columns are measured against the widest
    // line, so "e" is halfway across although it ends its line: halfway down the left is 7f7fff
    // and the right 7f0000, which gives 7f3f7f, with halves cut off. A wide character takes the
    // colour of its last column: in "ñ", emoji, "b" the columns run from 0 to 3, and the emoji at
    // 1 and 2 gets 255 * 2 / 3 = 170. A CP932 lead byte with nothing after it is dropped. In a
    // face name the quote becomes "\27 ", and the height of -13 is 9.75 points, written as 10pt.
    const Success cases[] = {
        {"tags_mixed_line_ends", {"tags", "--colors", "#ffffff,ff0000,#0000FF,000000"}, "abc\r\nde\nf",
            Tag("#ffffff", "a") + Tag("#ff7f7f", "b") + Tag("#ff0000", "c") + kBr + Tag("#7f7fff", "d")
                + Tag("#7f3f7f", "e") + kBr + Tag("#0000ff", "f") + kBr},
        {"tags_trailing_break_ends_the_line", {"tags", "-"}, "a\n", Tag("#000000", "a") + kBr},
        {"tags_lone_cr_is_a_character", {"tags"}, "a\rb",
            Tag("#000000", "a") + Tag("#000000", "\r") + Tag("#000000", "b") + kBr},
        {"tags_empty_input", {"tags"}, "", ""},
        {"tags_utf8_through_cp932", {"tags", "--colors=000000,ff0000,000000,000000"}, "a\xE3\x81\x82",
            Tag("#000000", "a") + Tag("#ff0000", "\xE3\x81\x82") + kBr},
        {"tags_utf8_keeps_what_cp932_lacks_and_skips_bom", {"tags"}, "\xEF\xBB\xBF\xC4\x80",
            Tag("#000000", "\xC4\x80") + kBr},
        {"tags_utf8_clusters_over_their_columns",
            {"tags", "--format", "ansi", "--colors", "000000,ff0000,000000,ff0000"},
            "\xC3\xB1\xF0\x9F\x98\x80"
            "b\n",
            "\x1b[38;2;0;0;0m\xC3\xB1\x1b[38;2;170;0;0m\xF0\x9F\x98\x80\x1b[38;2;255;0;0mb\x1b[0m\n"},
        {"tags_utf8_best_fit", {"tags", "--best-fit"}, "\xEF\xBB\xBF\xC4\x80", Tag("#000000", "?") + kBr,
            "tintwr-render: warning: 1 character that CP932 lacks was replaced (the first on line 1, column 1)\n"},
        {"tags_cp932_bytes_as_they_are", {"tags", "--encoding", "cp932"}, "\x82\xA0\x82",
            Tag("#000000", "\x82\xA0") + kBr},
        {"page_defaults", {"page"}, "a",
            Utf8Page("#ffffff", "font-family:'" + kDefaultFace + "';font-style:normal;font-weight:0;font-size:12pt;",
                Tag("#000000", "a") + kBr)},
        {"page_options",
            {"page", "--background", "#102030", "--font", "Ari'al", "--font-height", "-13", "--font-weight", "700",
                "--italic"},
            "", Utf8Page("#102030", "font-family:'Ari\\27 al';font-style:italic;font-weight:700;font-size:10pt;", "")},
        {"page_height_follows_dpi", {"page", "--dpi", "120", "--font", "A"}, "",
            Utf8Page("#ffffff", "font-family:'A';font-style:normal;font-weight:0;font-size:12pt;", "")},
        {"page_cp932_face_from_utf8_argument",
            {"page", "--encoding", "cp932", "--font", "\xE8\xA1\xA8'", "--font-height", "16"}, "",
            ShiftJisPage(
                "#ffffff", "font-family:'\x95\x5C\\27 ';font-style:normal;font-weight:0;font-size:-11pt;", "")},
        {"page_language_given", {"page", "--font", "A", "--lang", "en-US"}, "",
            Utf8Page("#ffffff", kFaceA, "", " lang=\"en-US\"")},
        {"page_language_none", {"page", "--font", "A", "--lang="}, "", Utf8Page("#ffffff", kFaceA, "", "")},
        {"page_cp932_language_only_when_given", {"page", "--font", "A", "--encoding", "cp932", "--lang", "ja"}, "",
            ShiftJisPage("#ffffff", kFaceA, "", " lang=\"ja\"")},
    };
    for (const Success& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = Run(c.args, c.input);
        EXPECT_EQ(r.status, 0);
        // The whole output is compared, so a missing head or a changed line end fails as well.
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(Render, ReadsFileAndWritesFile)
{
    WriteFile(m_dir / "in.txt", "x");
    // Far longer than the result, so old bytes left after a write that did not cut the file would
    // show.
    WriteFile(m_dir / "out.html", std::string(10000, 'o'));
    RunResult r = Run({"tags", "in.txt", "-o", "out.html"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(m_dir / "out.html"), Tag("#000000", "x") + kBr);
    // The two are the input and the output; a third would be a temporary file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 2);
}

TEST_F(Render, HelpAndVersion)
{
    RunResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage:\n  tintwr-render tags", 0), 0u);
    // --version is honoured after a command too, and no input is needed for it.
    RunResult version = Run({"page", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tintwr-render 2.0.0.1\n");
}

struct Failure
{
    // Shared by the tables of bad usage and of unreadable projects. Status 2 stands for arguments
    // that are wrong in themselves, 1 for files that cannot be read or written.
    std::vector<std::string> args;
    int status;
    std::string message; // part of the one line on standard error
};

TEST_F(Render, RefusesBadUsageAndFailedFiles)
{
    WriteFile(m_dir / "keep.html", "old");
    fs::create_directory(m_dir / "folder");
    // Numbers are refused when they are out of range as well as when they are not whole:
    // 99999999999 does not fit in 32 bits, and 0 is no dpi. The face of 32 bytes is one more than
    // the 31 allowed. Four colours are asked for when three or five are given. In the rows about
    // files, the input or the target is a missing file, a folder, or a path through a folder that
    // does not exist.
    const Failure cases[] = {
        {{}, 2, "missing command"},
        {{"colour"}, 2, "unknown command 'colour'"},
        {{"tags", "--bogus"}, 2, "unknown option '--bogus'"},
        {{"tags", "--colors", "000000,000000,000000"}, 2, "--colors needs four colours"},
        {{"tags", "--colors", "000000,000000,000000,000000,000000"}, 2, "--colors needs four colours"},
        {{"tags", "--colors", "#12345g,0,0,0"}, 2, "malformed colour '#12345g'"},
        {{"page", "--background", "reddish"}, 2, "malformed colour 'reddish'"},
        {{"page", "--background", "#1234567"}, 2, "malformed colour '#1234567'"},
        {{"page", "--dpi", "0"}, 2, "malformed number '0' for --dpi"},
        {{"page", "--font-height", "1.5"}, 2, "malformed number '1.5' for --font-height"},
        {{"page", "--font-weight", "99999999999"}, 2, "malformed number '99999999999'"},
        {{"page", "--italic=yes"}, 2, "--italic takes no value"},
        {{"page", "--encoding", "latin1"}, 2, "unknown encoding 'latin1'"},
        {{"tags", "--encoding", "cp932", "--best-fit"}, 2, "--best-fit needs --encoding utf-8"},
        {{"page", "--font", std::string(32, 'F')}, 2, "longer than 31 bytes"},
        {{"tags", "-o"}, 2, "option -o needs a value"},
        {{"tags", "a", "b"}, 2, "too many arguments: 'b'"},
        {{"tags", "missing.txt", "-o", "keep.html"}, 1, "cannot read 'missing.txt': No such file or directory"},
        {{"tags", "folder"}, 1, "cannot read 'folder': Is a directory"},
        {{"tags", "-o", "nowhere/out.html"}, 1, "cannot write 'nowhere/out.html': No such file or directory"},
        {{"tags", "-o", "folder"}, 1, "cannot write 'folder': Is a directory"},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // The input is valid, so a failure to write can come only from the target.
        RunResult r = Run(c.args, "a");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        ExpectReasonLines(r);
    }
    EXPECT_EQ(ReadFile(m_dir / "keep.html"), "old");
    // A folder as target must not receive a file inside it either.
    EXPECT_TRUE(fs::is_empty(m_dir / "folder"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 2);
}

// What -o does with each kind of target; the old content of what it refuses
// stays byte for byte.
TEST_F(Render, WritesEachKindOfOutputTarget)
{
    const std::string expected = Tag("#000000", "a") + kBr;
    // The zero byte, the CR LF and the byte 0xff would expose a rewrite as text; the length 7
    // keeps the zero byte from ending the string.
    const std::string old("old\0\r\n\xff", 7);
    // The longest name that common Linux file systems take. A temporary name made by adding to it
    // would be too long, yet writing to this target must succeed.
    const std::string longName(255, 'n');

    WriteFile(m_dir / "ro.html", old);
    // Only the file is read-only while its folder stays writable, so replacing it by a rename
    // would go through; the program is expected to refuse all the same.
    fs::permissions(m_dir / "ro.html", fs::perms::owner_read | fs::perms::group_read);
    WriteFile(m_dir / "real.html", old);
    fs::create_symlink("real.html", m_dir / "link.html");
    // The link's target does not exist yet; writing must create it and leave the link in place.
    fs::create_symlink("created.html", m_dir / "dangling.html");
    WriteFile(m_dir / longName, old);
    ASSERT_EQ(mkfifo((m_dir / "pipe").c_str(), 0600), 0);
    // The reading end has to be open before the program runs, or its open for writing would wait
    // for a reader. O_NONBLOCK keeps this open from waiting for a writer in turn.
    const int reader = open((m_dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    // The landing differs from the output where a link is followed: link.html must change
    // real.html.
    struct Case
    {
        std::string output;
        fs::path landing; // where the bytes go; empty for standard output and the pipe
        int status;
        std::string message;
    } cases[] = {
        {"-", {}, 0, ""},
        {"ro.html", "ro.html", 1, "cannot write 'ro.html': Permission denied"},
        {"link.html", "real.html", 0, ""},
        {"dangling.html", "created.html", 0, ""},
        {longName, longName, 0, ""},
        {"pipe", {}, 0, ""},
    };
    for (const Case& c : cases) {
        // Cut short so that the name of 255 characters does not fill the trace.
        SCOPED_TRACE(c.output.substr(0, 20));
        RunResult r = Run({"tags", "-o", c.output}, "a");
        EXPECT_EQ(r.status, c.status);
        if (c.status != 0) {
            EXPECT_EQ(r.err, "tintwr-render: " + c.message + "\n");
            EXPECT_EQ(ReadFile(m_dir / c.landing), old);
            // The checks below are for runs that wrote something.
            continue;
        }
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.output == "-" ? expected : "");
        // An empty path would name the folder itself, which cannot be read as a file.
        if (!c.landing.empty()) {
            EXPECT_EQ(ReadFile(m_dir / c.landing), expected);
        }
    }
    char buf[256];
    // Run has waited for the program, so the result of 36 bytes lies in the pipe by now and fits
    // the buffer.
    const ssize_t n = read(reader, buf, sizeof buf);
    close(reader);
    // A failed read returns -1; raised to 0 it gives an empty string and a plain mismatch, where
    // the cast alone would ask for a huge one.
    EXPECT_EQ(std::string(buf, std::size_t(std::max<ssize_t>(n, 0))), expected);
    // The pipe and both links must still be what they were, not regular files put in their place.
    EXPECT_TRUE(fs::is_fifo(m_dir / "pipe"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.html"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "dangling.html"));
    // Nothing but the targets: no temporary file was left anywhere.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 7);
}

// Running out of memory ends the program with one line, never an abort.
TEST_F(Render, InputTooLargeForMemoryFailsWithOneLine)
{
    // GCC and clang tell of the address sanitizer each in its own way.
#if defined(__SANITIZE_ADDRESS__)
#define TINTWR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature is tested in an #if of its own, because a compiler without __has_feature could not
// parse the call in the same condition as the defined().
#define TINTWR_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(TINTWR_ADDRESS_SANITIZER)
    // This leaves the test, so the rest is compiled but does not run.
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    WriteFile(m_dir / "keep.html", "old");
    const struct
    {
        std::vector<std::string> args;
        // The name that the error line gives to the input, not its bytes.
        std::string input;
    } cases[] = {
        {{"tags", "/dev/zero", "-o", "keep.html"}, "'/dev/zero'"},
        // The text and its CP932 conversion do not fit.
        {{"page", "--best-fit", "-o", "keep.html"}, "standard input"},
    };
    // 64 MiB against a limit of 128 MiB on the address space: the text alone can fit, but a second
    // buffer of that size leaves no room for the program itself. /dev/zero never ends, so reading
    // it has to meet the limit.
    const std::string bigLine(64 << 20, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        RunResult r = Run(c.args, c.args[1] == "/dev/zero" ? "" : bigLine, rlim_t(128) << 20);
        EXPECT_EQ(r.status, 1);
        // The exact line is compared, so no partial message or abort text may come with it.
        EXPECT_EQ(r.err, "tintwr-render: cannot process " + c.input + ": out of memory\n");
        EXPECT_EQ(ReadFile(m_dir / "keep.html"), "old");
    }
}

TEST(RenderOptions, ParsesIntoTheOptions)
{
    // Colours are taken with or without "#" and in either case of hex digits. After "--" the "-"
    // is still the input's name.
    ParseOutcome p = ParseArguments({"page", "--colors=#010203,040506,070809,0A0b0C", "--", "-"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.command, RenderCommand::Page);
    EXPECT_EQ(p.options.corners, (std::array<COLORREF, 4>{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)}));
    EXPECT_EQ(p.options.input, "-");
    // The options hold the face in CP932, although it is written in UTF-8 here.
    EXPECT_EQ(p.options.faceName, Cp932FromUtf8(kDefaultFace));
    EXPECT_EQ(PreviewFontOf(p.options).lfHeight, -16);

    // After "--" a word that looks like an option is the input file. The height of -20 stays -20
    // at 120 dpi, since only sizes in points are scaled.
    p = ParseArguments({"page", "--dpi", "120", "--font-height", "-20", "--", "--odd-name"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.input, "--odd-name");
    EXPECT_EQ(PreviewFontOf(p.options).lfHeight, -20);
}

} // namespace

namespace {

using namespace render_test;

// tests/data/project/two_lines.twr: red, green, blue and white corners, an
// Arial font of height -16 and character set 1, background 0x123456, the
// text "ab" CR LF "あ" in CP932.
const std::string kTwoLines = std::string(TINTWR_TEST_DATA_DIR) + "/project/two_lines.twr";
// The values of that project as options. A COLORREF has red in its lowest byte, so the background
// 0x123456 is written #563412.
const std::vector<std::string> kTwoLinesAsOptions
    = {"--colors", "ff0000,00ff00,0000ff,ffffff", "--background", "#563412", "--font", "Arial", "--font-height", "-16"};

std::vector<std::string> Args(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(Render, ProjectInputGivesWhatItsTextAndValuesGive)
{
    // The same text twice, in CP932 and in UTF-8, for the rows of either encoding.
    WriteFile(m_dir / "two.txt", "ab\r\n\x82\xA0");
    WriteFile(m_dir / "two8.txt", "ab\r\n\xE3\x81\x82");
    // The project's first 85 bytes followed by a 4 and the four bytes a, 0, b, c. The literal is
    // split after \x04 because the "a" would otherwise count as another hex digit, and the length
    // 5 carries it past the zero byte.
    WriteFile(m_dir / "zero_byte.twr",
        ReadFile(kTwoLines).substr(0, 85)
            + std::string("\x04"
                          "a\0bc",
                5));
    struct
    {
        const char* name;
        std::vector<std::string> project;
        std::vector<std::string> text;
    } cases[] = {
        {"tags", {"tags", kTwoLines, "--encoding", "cp932"},
            Args({"tags", "two.txt", "--encoding", "cp932"}, kTwoLinesAsOptions)},
        {"page", {"page", kTwoLines, "--encoding", "cp932"},
            Args({"page", "two.txt", "--encoding", "cp932"}, kTwoLinesAsOptions)},
        {"page in UTF-8", {"page", kTwoLines}, Args({"page", "two8.txt"}, kTwoLinesAsOptions)},
        {"colours overridden", {"tags", kTwoLines, "--colors", "010203,040506,070809,0a0b0c"},
            {"tags", "two8.txt", "--colors", "010203,040506,070809,0a0b0c"}},
        {"font overridden",
            {"page", kTwoLines, "--font", "Mono", "--font-weight", "700", "--italic", "--background", "000000"},
            Args({"page", "two8.txt"},
                {"--colors", "ff0000,00ff00,0000ff,ffffff", "--font", "Mono", "--font-height", "-16", "--font-weight",
                    "700", "--italic", "--background", "000000"})},
        {"text ends at a zero byte", {"tags", "zero_byte.twr"}, {"tags", "--colors", "ff0000,00ff00,0000ff,ffffff"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult fromProject = Run(c.project);
        // The "a" on standard input serves the last row, whose text side names no file; it is what
        // the project's text comes to when it ends at its zero byte.
        RunResult fromText = Run(c.text, "a");
        EXPECT_EQ(fromProject.status, 0);
        EXPECT_EQ(fromProject.err, "");
        // Two empty outputs would be equal as well, so the comparison below needs something to
        // compare.
        EXPECT_FALSE(fromProject.out.empty());
        EXPECT_EQ(fromProject.out, fromText.out);
    }
}

// A project's lone CR or LF is a character of its line, coloured by its own
// byte column, as in the program's edit; the same bytes as a text file end
// lines at LF.
TEST_F(Render, ProjectLinesEndOnlyAtCrLf)
{
    const std::array<COLORREF, 4> corners = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
    // Each case has one text and two lists of lines: how a project splits it, and how a text file
    // does.
    for (const LoneLineBreakCase& c : LoneLineBreakCases()) {
        SCOPED_TRACE(c.name);
        ProjectRecord record;
        record.corners = corners;
        record.text = c.text;
        MemoryStream out;
        WriteProject(record, out);
        // WriteProject fills a stream in memory; its bytes become the file unchanged.
        WriteFile(m_dir / "lone.twr", std::string(out.Data().begin(), out.Data().end()));
        WriteFile(m_dir / "lone.txt", c.text);

        const RunResult project = Run({"tags", "lone.twr", "--encoding", "cp932"});
        EXPECT_EQ(project.status, 0);
        EXPECT_EQ(project.out, BuildTagsText(c.lines, corners));
        // The colours repeat the corners above, which the project carries in its record.
        const RunResult text
            = Run({"tags", "lone.txt", "--encoding", "cp932", "--colors", "ffffff,ff0000,0000ff,000000"});
        EXPECT_EQ(text.status, 0);
        EXPECT_EQ(text.out, BuildTagsText(c.textFileLines, corners));
    }
}

// A project from someone else cannot take its face out of the page's CSS
// string, in either encoding.
TEST_F(Render, PageOfAHostileProjectKeepsTheFaceInItsString)
{
    for (const HostileFace& c : HostileFaces()) {
        SCOPED_TRACE(c.name);
        ProjectRecord record;
        record.font.setFaceName(c.face);
        record.text = "a";
        MemoryStream out;
        WriteProject(record, out);
        WriteFile(m_dir / "face.twr", std::string(out.Data().begin(), out.Data().end()));
        // The part starts at the style attribute and runs on past the face, so it matches only if
        // the face's string is closed by the page's own quote, with nothing of the face outside.
        const std::string style = "style=\"font-family:'" + c.escaped + "';font-style:normal;";
        for (const std::string encoding : {"cp932", "utf-8"}) {
            const RunResult r = Run({"page", "face.twr", "--encoding", encoding});
            EXPECT_EQ(r.status, 0);
            // The expected style is in CP932, so it is converted for the UTF-8 page.
            EXPECT_NE(r.out.find(encoding == "cp932" ? style : Utf8FromCp932(style)), std::string::npos) << r.out;
        }
    }
}

TEST_F(Render, ShowPrintsTheRecord)
{
    const std::string record
        = "colors: #ff0000 #00ff00 #0000ff #ffffff\n"
          "background: #563412\n"
          "lfHeight: -16\nlfWidth: 0\nlfEscapement: 0\nlfOrientation: 0\nlfWeight: 0\nlfItalic: 0\n"
          "lfUnderline: 0\nlfStrikeOut: 0\nlfCharSet: 1\nlfOutPrecision: 0\nlfClipPrecision: 0\nlfQuality: 0\n"
          "lfPitchAndFamily: 0\nlfFaceName: Arial\n";
    const std::string full = ReadFile(kTwoLines);
    // 90 bytes end inside the text, after the record is complete: the values are printed, but the
    // text counts as empty, with 0 bytes and one line.
    WriteFile(m_dir / "cut.twr", full.substr(0, 90));
    WriteFile(m_dir / "text.twr", "TWRF1");
    struct
    {
        const char* file;
        std::string out;
        int status;
        std::string err;
    } cases[] = {
        {kTwoLines.c_str(), "outcome: read\n" + record + "text-bytes: 6\ntext-lines: 2\n", 0, ""},
        // A damaged project shows what was read, and fails.
        {"cut.twr", "outcome: data ended\n" + record + "text-bytes: 0\ntext-lines: 1\n", 1,
            "tintwr-render: cannot read project 'cut.twr': data ended\n"},
        // A file that is not a project has no record.
        {"text.twr", "", 1, "tintwr-render: cannot read project 'text.twr': wrong magic\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RunResult r = Run({"show", c.file});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        // Only the start is compared, so a row may leave out what the program prints after it.
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
        // An expected text of length 0 would match the start of anything, so emptiness is checked
        // apart.
        EXPECT_EQ(r.out.empty(), c.out.empty());
    }
    // The face comes from the file: its controls reach the terminal only as
    // stand-ins (U+0080 is the byte 0x80 of CP932).
    ASSERT_EQ(Run({"project", "--font", "X\x1b]2;T\x07\n\xC2\x80", "-o", "controls.twr"}).status, 0);
    // ESC, BEL and LF appear as ^[, ^G and ^J. With the line feed replaced, the face stays on its
    // one line and "text-bytes" starts the next.
    EXPECT_NE(Run({"show", "controls.twr"}).out.find("\nlfFaceName: X^[]2;T^G^JM-^@\ntext-bytes: "), std::string::npos);
}

TEST_F(Render, ProjectCommandWritesAProjectFile)
{
    WriteFile(m_dir / "two.txt", "ab\n\x82\xA0");
    WriteFile(m_dir / "two8.txt", "ab\r\n\xE3\x81\x82");
    // Every row writes over this file, so the command must replace an existing one.
    WriteFile(m_dir / "old.twr", "old");
    struct
    {
        const char* name;
        std::vector<std::string> args;
        // Empty means that the file must equal the fixture byte for byte; otherwise this is a part
        // of what show prints.
        std::string showPart;
    } cases[] = {
        // The same bytes as the fixture, from a text with a bare LF.
        {"from a text", Args({"project", "two.txt", "-o", "old.twr", "--encoding", "cp932"}, kTwoLinesAsOptions), ""},
        {"from a project", {"project", kTwoLines, "-o", "old.twr", "--italic"}, "lfItalic: 1\n"},
        {"point font", {"project", "two8.txt", "-o", "old.twr", "--font", "\xE8\xA1\xA8", "--font-weight", "700"},
            "lfHeight: -16\nlfWidth: 0\nlfEscapement: 0\nlfOrientation: 0\nlfWeight: 700\nlfItalic: 0\n"
            "lfUnderline: 0\nlfStrikeOut: 0\nlfCharSet: 1\nlfOutPrecision: 0\nlfClipPrecision: 0\nlfQuality: 0\n"
            "lfPitchAndFamily: 0\nlfFaceName: \xE8\xA1\xA8\ntext-bytes: 6\ntext-lines: 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = Run(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        if (c.showPart.empty()) {
            EXPECT_EQ(ReadFile(m_dir / "old.twr"), ReadFile(kTwoLines));
            continue;
        }
        RunResult shown = Run({"show", "old.twr"});
        EXPECT_EQ(shown.out.rfind("outcome: read\n", 0), 0u);
        EXPECT_NE(shown.out.find(c.showPart), std::string::npos) << shown.out;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 3);
}

TEST_F(Render, ProjectFilesThatDoNotRead)
{
    const std::string full = ReadFile(kTwoLines);
    WriteFile(m_dir / "cut.twr", full.substr(0, 88));
    WriteFile(m_dir / "cut.bin", full.substr(0, 40));
    WriteFile(m_dir / "text.twr", "plain text");
    WriteFile(m_dir / "keep.twr", "old");
    const Failure cases[] = {
        {{"tags", "cut.twr"}, 1, "cannot read project 'cut.twr': data ended"},
        {{"page", "cut.bin"}, 1, "cannot read project 'cut.bin': data ended"},
        {{"tags", "text.twr"}, 1, "cannot read project 'text.twr': wrong magic"},
        {{"project", "cut.twr", "-o", "keep.twr"}, 1, "cannot read project 'cut.twr': data ended"},
        {{"project", "two.txt"}, 2, "the project command needs -o FILE.twr"},
        {{"show", "missing.twr"}, 1, "cannot read 'missing.twr': No such file or directory"},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        ExpectReasonLines(r);
    }
    EXPECT_EQ(ReadFile(m_dir / "keep.twr"), "old");
}

} // namespace
