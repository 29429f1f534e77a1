#include "cli/input.h"
#include "cli/options.h"
#include "framework/code_page.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RunResult
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

class Render : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "tintwr-render-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the program in the temporary folder with stdin from the bytes.
    RunResult Run(const std::vector<std::string>& args, const std::string& stdinBytes = "")
    {
        const fs::path in = m_dir / ".stdin", out = m_dir / ".stdout", err = m_dir / ".stderr";
        WriteFile(in, stdinBytes);
        pid_t pid = fork();
        if (pid == 0) {
            int fds[3] = {open(in.c_str(), O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                          open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
            for (int i = 0; i < 3; ++i)
                dup2(fds[i], i);
            if (chdir(m_dir.c_str()) != 0)
                _exit(127);
            std::vector<char*> argv = {const_cast<char*>(TINTWR_RENDER_PATH)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        RunResult r;
        int ws = 0;
        waitpid(pid, &ws, 0);
        r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        fs::remove(in);
        fs::remove(out);
        fs::remove(err);
        return r;
    }

    fs::path m_dir;
};

std::string Tag(const std::string& color, const std::string& text)
{
    return "<font color=\"" + color + "\">" + text + "</font>";
}

const std::string kBr = "<br>\r\n";
// "ＭＳ Ｐゴシック" in UTF-8, the default face.
const std::string kDefaultFace = "\xEF\xBC\xAD\xEF\xBC\xB3\x20\xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";

std::string Page(const std::string& bg, const std::string& style, const std::string& tags)
{
    return "<html><body bgcolor=\"" + bg + "\" style=\"" + style + "\">\r\n\r\n" + tags + "\r\n</body></html>\r\n";
}

struct Success
{
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
};

TEST_F(Render, WritesTagsAndPages)
{
    const Success cases[] = {
        {"tags_mixed_line_ends", {"tags", "--colors", "#ffffff,ff0000,#0000FF,000000"}, "abc\r\nde\nf",
         Tag("#ffffff", "a") + Tag("#ff7f7f", "b") + Tag("#ff0000", "c") + kBr + Tag("#7f7fff", "d")
             + Tag("#7f3f7f", "e") + kBr + Tag("#0000ff", "f") + kBr},
        {"tags_trailing_break_is_empty_line", {"tags", "-"}, "a\n", Tag("#000000", "a") + kBr + kBr},
        {"tags_lone_cr_is_a_character", {"tags"}, "a\rb", Tag("#000000", "a") + Tag("#000000", "\r") + Tag("#000000", "b") + kBr},
        {"tags_empty_input", {"tags"}, "", ""},
        {"tags_utf8_through_cp932", {"tags", "--colors=000000,ff0000,000000,000000"}, "a\xE3\x81\x82",
         Tag("#000000", "a") + Tag("#ff0000", "\xE3\x81\x82") + kBr},
        {"tags_utf8_unmappable_and_bom", {"tags"}, "\xEF\xBB\xBF\xC3\xA9", Tag("#000000", "?") + kBr},
        {"tags_cp932_bytes_as_they_are", {"tags", "--encoding", "cp932"}, "\x82\xA0\x82",
         Tag("#000000", "\x82\xA0") + kBr},
        {"page_defaults", {"page"}, "a",
         Page("#ffffff", "font-family:'" + kDefaultFace + "';font-style:normal;font-weight:0;font-size:12pt;",
              Tag("#000000", "a") + kBr)},
        {"page_options", {"page", "--background", "#102030", "--font", "Ari'al", "--font-height", "-13",
                          "--font-weight", "700", "--italic"}, "",
         Page("#102030", "font-family:'Ari\\'al';font-style:italic;font-weight:700;font-size:10pt;", "")},
        {"page_height_follows_dpi", {"page", "--dpi", "120", "--font", "A"}, "",
         Page("#ffffff", "font-family:'A';font-style:normal;font-weight:0;font-size:12pt;", "")},
        {"page_cp932_face_from_utf8_argument", {"page", "--encoding", "cp932", "--font",
                                                "\xE8\xA1\xA8'", "--font-height", "16"}, "",
         Page("#ffffff", "font-family:'\x95\x5C\\'';font-style:normal;font-weight:0;font-size:-11pt;", "")},
    };
    for (const Success& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = Run(c.args, c.input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(Render, ReadsFileAndWritesFile)
{
    WriteFile(m_dir / "in.txt", "x");
    WriteFile(m_dir / "out.html", std::string(10000, 'o'));
    RunResult r = Run({"tags", "in.txt", "-o", "out.html"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(m_dir / "out.html"), Tag("#000000", "x") + kBr);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 2);
}

TEST_F(Render, HelpAndVersion)
{
    RunResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage:\n  tintwr-render tags", 0), 0u);
    RunResult version = Run({"page", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tintwr-render 2.0.0.1\n");
}

struct Failure
{
    std::vector<std::string> args;
    int status;
    std::string message;   // part of the one line on standard error
};

TEST_F(Render, RefusesBadUsageAndFailedFiles)
{
    WriteFile(m_dir / "keep.html", "old");
    fs::create_directory(m_dir / "folder");
    const Failure cases[] = {
        {{}, 2, "missing command"},
        {{"colour"}, 2, "unknown command 'colour'"},
        {{"tags", "--bogus"}, 2, "unknown option '--bogus'"},
        {{"tags", "--colors", "000000,000000,000000"}, 2, "--colors needs four colours"},
        {{"tags", "--colors", "000000,000000,000000,000000,000000"}, 2, "--colors needs four colours"},
        {{"tags", "--colors", "#12345g,0,0,0"}, 2, "malformed colour '#12345g'"},
        {{"page", "--background", "red"}, 2, "malformed colour 'red'"},
        {{"page", "--background", "#1234567"}, 2, "malformed colour '#1234567'"},
        {{"page", "--dpi", "0"}, 2, "malformed number '0' for --dpi"},
        {{"page", "--font-height", "1.5"}, 2, "malformed number '1.5' for --font-height"},
        {{"page", "--font-weight", "99999999999"}, 2, "malformed number '99999999999'"},
        {{"page", "--italic=yes"}, 2, "--italic takes no value"},
        {{"page", "--encoding", "latin1"}, 2, "unknown encoding 'latin1'"},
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
        RunResult r = Run(c.args, "a");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("tintwr-render: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(ReadFile(m_dir / "keep.html"), "old");
    EXPECT_TRUE(fs::is_empty(m_dir / "folder"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 2);
}

TEST(RenderOptions, ParsesIntoTheOptions)
{
    ParseOutcome p = ParseArguments({"page", "--colors=#010203,040506,070809,0A0b0C", "--", "-"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.command, RenderCommand::Page);
    EXPECT_EQ(p.options.corners, (std::array<COLORREF, 4>{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)}));
    EXPECT_EQ(p.options.input, "-");
    EXPECT_EQ(p.options.faceName, Cp932FromUtf8(kDefaultFace));
    EXPECT_EQ(PreviewFontOf(p.options).lfHeight, -16);

    p = ParseArguments({"page", "--dpi", "120", "--font-height", "-20", "--", "--odd-name"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.input, "--odd-name");
    EXPECT_EQ(PreviewFontOf(p.options).lfHeight, -20);
}

TEST(RenderInput, SplitsLinesAsTheEditControl)
{
    const struct { std::string text; std::vector<std::string> lines; } cases[] = {
        {"", {""}},
        {"\n", {"", ""}},
        {"\r\n\r\n", {"", "", ""}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\r\nb\r", {"a\r", "b\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

}
