/*
 * Each test gets a fresh folder from SetUp, and Run starts the program in it as a child process
 * whose three standard streams are files there. The parent waits, gathers the exit status and both
 * outputs into a RunResult, and deletes the stream files, so what stays in the folder comes from
 * the test or the program. ExpectReasonLines then judges the error text of a failed run.
 */
#pragma once

// Runs tintwr-render as a user does, in a temporary folder of its own.

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace render_test {

namespace fs = std::filesystem;

struct RunResult
{
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class Render : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "tintwr-render-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the writable buffer, and m_dir
        // is taken from it afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the program in the temporary folder with stdin from the bytes.
    // memoryLimit (bytes of address space, 0 for none) makes allocations fail.
    RunResult Run(const std::vector<std::string>& args, const std::string& stdinBytes = "", rlim_t memoryLimit = 0)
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
            if (memoryLimit != 0) {
                // Set in the child alone and kept across execv, so the limit binds the program and
                // not the tests.
                const rlimit limit{memoryLimit, memoryLimit};
                if (setrlimit(RLIMIT_AS, &limit) != 0)
                    _exit(127);
            }
            std::vector<char*> argv = {const_cast<char*>(TINTWR_RENDER_PATH)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails; _exit leaves the test process's copied buffers and
            // exit handlers alone.
            _exit(127);
        }
        RunResult r;
        int ws = 0;
        waitpid(pid, &ws, 0);
        // A child killed by a signal gives -1, which matches none of the statuses the tests
        // expect.
        r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        // Tests count the folder's entries after a run, so these three must not be among them.
        fs::remove(in);
        fs::remove(out);
        fs::remove(err);
        return r;
    }

    fs::path m_dir;
};

inline std::string Tag(const std::string& color, const std::string& text)
{
    return "<font color=\"" + color + "\">" + text + "</font>";
}

inline const std::string kBr = "<br>\r\n";

// A failure's standard error: "tintwr-render: " and one line of reason,
// then for bad usage (exit 2) the line that points to --help.
inline void ExpectReasonLines(const RunResult& r)
{
    const std::string tryHelp = "Try 'tintwr-render --help' for more information.\n";
    std::string reason = r.err;
    if (r.status == 2) {
        // Without this check a shorter text would make the subtraction below wrap around.
        ASSERT_GE(reason.size(), tryHelp.size()) << r.err;
        EXPECT_EQ(reason.substr(reason.size() - tryHelp.size()), tryHelp);
        reason.resize(reason.size() - tryHelp.size());
    }
    EXPECT_EQ(reason.rfind("tintwr-render: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << r.err;
    EXPECT_EQ(reason.back(), '\n') << r.err;
}

} // namespace render_test
