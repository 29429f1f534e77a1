/*
 * Writes preview pages with WritePreviewFile and compares the bytes on disk with what
 * BuildPreviewPage returns for the same input. The fixture gives each test a fresh temporary
 * folder plus shared sample lines and corner colours, so counting the folder's entries shows
 * whether a write left anything extra behind. Successful writes, awkward face names, paths that
 * cannot be opened and a write that hits an error are judged by the returned status and by the
 * state of the folder.
 */
#include "core_desktop/preview_file.h"
#include "core_gradient/page.h"
#include "core_gradient/tags_text.h"
#include "core_text/code_page.h"
#include "support/hostile_faces.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

// "ＭＳ Ｐゴシック" in CP932.
const std::string kFace
    = Cp932FromUtf8("\xEF\xBC\xAD\xEF\xBC\xB3\x20\xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");

LOGFONT Font(std::int32_t height)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.setFaceName(kFace);
    return lf;
}

class PreviewFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the template has to be a writable string, and it
        // holds the real folder name only after the call.
        std::string tmpl = (fs::temp_directory_path() / "tintwr-preview-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t Entries() const { return std::size_t(std::distance(fs::directory_iterator(m_dir), {})); }

    fs::path m_dir;
    // One line holds a two-byte CP932 character, the other characters that HTML reads as markup.
    const std::vector<std::string> m_lines = {"a\x82\xA0", "<b>"};
    const std::array<COLORREF, 4> m_corners = {RGB(1, 2, 3), 0, 0, RGB(9, 9, 9)};
};

TEST_F(PreviewFile, WritesExactlyThePageAndShowsItsPiecesInOrder)
{
    const std::string path = (m_dir / "tintwr.tmp").string();
    // A page of many pieces, too.
    std::vector<std::string> many;
    for (int i = 0; i < 20000; ++i)
        many.push_back(m_lines[std::size_t(i) % 2] + std::to_string(i));
    for (const auto& lines : {m_lines, many}) {
        SCOPED_TRACE(lines.size());
        {
            std::ofstream old(path, std::ios::binary);
            old << std::string(5000, 'x'); // a longer old page is replaced whole
        }
        std::string seen;
        // The sink's pieces are appended in order, so a lost, repeated or swapped piece makes this
        // string differ from the page.
        StringSink seenSink(seen);
        PreviewWriteResult r = WritePreviewFile(path, RGB(0, 0x80, 0xFF), Font(-16), lines, m_corners, 96, &seenSink);
        EXPECT_EQ(r.status, PreviewWriteResult::Status::Written);
        const std::string page = BuildPreviewPage(RGB(0, 0x80, 0xFF), Font(-16), BuildTagsText(lines, m_corners), 96);
        EXPECT_EQ(Read(path), page);
        EXPECT_EQ(seen, page);
        EXPECT_EQ(Entries(), 1u);
    }
}

TEST_F(PreviewFile, HostileFaceStaysInItsString)
{
    const std::string path = (m_dir / "tintwr.tmp").string();
    for (const HostileFace& c : HostileFaces()) {
        SCOPED_TRACE(c.name);
        LOGFONT font = Font(-16);
        font.setFaceName(c.face);
        ASSERT_EQ(WritePreviewFile(path, 0, font, m_lines, m_corners, 96).status, PreviewWriteResult::Status::Written);
        // The match runs past the closing quote into the next property, so a face that ended its
        // string early would not be found.
        EXPECT_NE(Read(path).find("style=\"font-family:'" + c.escaped + "';font-style:normal;"), std::string::npos);
    }
}

TEST_F(PreviewFile, UnopenableWritesNothing)
{
    {
        std::ofstream file(m_dir / "file");
    }
    fs::create_directory(m_dir / "folder");
    // In turn: the parent is missing, the parent is a regular file, and the target itself is a
    // folder.
    for (const fs::path& p : {m_dir / "missing" / "tintwr.tmp", m_dir / "file" / "tintwr.tmp", m_dir / "folder"}) {
        SCOPED_TRACE(p);
        PreviewWriteResult r = WritePreviewFile(p.string(), 0, Font(-16), m_lines, m_corners, 96);
        EXPECT_EQ(r.status, PreviewWriteResult::Status::NotOpened);
    }
    EXPECT_EQ(Entries(), 2u);
    EXPECT_TRUE(fs::is_empty(m_dir / "folder"));
    EXPECT_EQ(fs::file_size(m_dir / "file"), 0u);
}

TEST_F(PreviewFile, WriteErrorKeepsOldPageAndIsReported)
{
    const std::string path = (m_dir / "tintwr.tmp").string();
    ASSERT_EQ(WritePreviewFile(path, 0, Font(-16), {"old"}, m_corners, 96).status, PreviewWriteResult::Status::Written);
    const std::string old = Read(path);

    // A file-size limit below the page's size makes the write fail (EFBIG).
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process; ignored, it lets the write return EFBIG
    // instead.
    auto prevHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops. The hard limit stays, so even an unprivileged process may raise
    // the soft one again.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    PreviewWriteResult r = WritePreviewFile(path, 0, Font(-16), m_lines, m_corners, 96);
    // The limit applies to whatever file the process writes, so it is lifted before the checks can
    // report anything.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, prevHandler);

    EXPECT_EQ(r.status, PreviewWriteResult::Status::Failed);
    EXPECT_EQ(r.error, EFBIG);
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(Entries(), 1u);
}

} // namespace
