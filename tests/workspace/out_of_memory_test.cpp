#include "core_os/file_stream.h"
#include "core_project/project_codec.h"
#include "framework/standard_ids.h"
#include "resources/command_ids.h"
#include "support/program_test.h"
#include "workspace/html_ctrl.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <new>
#include <string>

// Allocation failure on demand: once armed, the first allocation through
// operator new larger than the limit, on the arming thread, fails; then the
// limit is gone again, so the failure strikes exactly one allocation.
namespace {
std::atomic<std::size_t> g_failAbove{0};
thread_local bool t_armed = false;
std::atomic<int> g_failures{0};
} // namespace

void* operator new(std::size_t n)
{
    if (t_armed && g_failAbove != 0 && n > g_failAbove) {
        g_failAbove = 0;
        t_armed = false;
        ++g_failures;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

// Every other plain form goes through the one above and free(), so that no
// allocation meets a deallocation of another kind.
void* operator new[](std::size_t n) { return ::operator new(n); }

void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return ::operator new(n, tag); }

void operator delete(void* p) noexcept { std::free(p); }

void operator delete[](void* p) noexcept { std::free(p); }

void operator delete(void* p, std::size_t) noexcept { std::free(p); }

void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr std::size_t kLimit = 256 << 10;

// Short lines, so that the text's own pieces stay far below the limit while
// its tags and its page pass it.
std::string BigText(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "abcde\r\n";
    return text;
}

std::string ReadBytes(const QString& path)
{
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OutOfMemory;

struct Case
{
    const char* name;
    int startTab; // the tab the action starts on
    std::function<void(OutOfMemory&)> action;
    const char* message;
    bool keepsText; // false: the document is new afterwards
    // Copying makes its tags in Qt's buffers, which the hook above does not
    // reach; with enough lines the list of the lines is an allocation of
    // the copy that it fails.
    int lines = 4000;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OutOfMemory : public ProgramTest, public ::testing::WithParamInterface<Case>
{
public:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    }
    void TearDown() override
    {
        g_failAbove = 0;
        t_armed = false;
        ProgramTest::TearDown();
    }

    // The preview tab, once its page can be refreshed.
    void ShowLoadedPreview()
    {
        ClickOnTab(CMyView::kPreviewTab);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (View()->GetHtmlCtrl().QueryStatusWB(OLECMDID_REFRESH) & OLECMDF_ENABLED) != 0; }, 15000));
    }
    using ProgramTest::Choose;
    using ProgramTest::ClickOnTab;
    using ProgramTest::Doc;
    QString Path(const char* name) const { return ProgramTest::Path(QString::fromUtf8(name)); }
    CScriptedPrompts& Prompts() { return m_prompts; }
};

// Each action fails for want of memory part-way: the user is told, and the
// text, the modified flag, the preview file, the source and the clipboard
// stay as they were.
TEST_P(OutOfMemory, EndInAMessageAndChangeNothing)
{
    const Case& c = GetParam();
    CMyView& view = *View();
    // A preview page and a source written from the big text while memory
    // lasts: each later step is measured against them.
    view.GetTextEdit().SetWindowText(BigText(c.lines));
    Doc()->SetModifiedFlag(true);
    ClickOnTab(CMyView::kPreviewTab);
    ClickOnTab(CMyView::kSourceTab);
    const QString previewPath = QFile::decodeName(view.GetPreviewPath().c_str());
    const std::string page = ReadBytes(previewPath);
    ASSERT_GT(page.size(), kLimit);
    const std::string source = view.GetSourceEdit().GetWindowText();
    if (c.startTab == CMyView::kPreviewTab)
        ShowLoadedPreview();
    else
        ClickOnTab(c.startTab);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    {
        ProjectRecord big;
        big.text = std::string(2 * kLimit, 'x');
        FileWriteStream out(QFile::encodeName(Path("big.twr")).toStdString());
        WriteProject(big, out);
        out.Commit();
    }
    m_prompts.ClearRecords();

    g_failures = 0;
    g_failAbove = kLimit;
    t_armed = true;
    c.action(*this);
    t_armed = false;
    g_failAbove = 0;

    EXPECT_EQ(g_failures, 1) << "the action never reached a large allocation";
    const auto messages = m_prompts.RecordsOf(CScriptedPrompts::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(ReadBytes(previewPath), page);
    EXPECT_EQ(view.GetSourceEdit().GetWindowText(), source);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    if (c.keepsText) {
        EXPECT_EQ(view.GetTextEdit().GetWindowText(), BigText(c.lines));
        EXPECT_TRUE(Doc()->IsModified());
    } else {
        EXPECT_EQ(view.GetTextEdit().GetWindowText(), "");
        EXPECT_FALSE(Doc()->IsModified());
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, OutOfMemory,
    ::testing::Values(Case{"LeavingTheEditTab", CMyView::kEditTab,
                          [](OutOfMemory& t) { t.ClickOnTab(CMyView::kPreviewTab); }, "ﾒﾓﾘが不足しています。", true},
        Case{"RefreshingThePreview", CMyView::kPreviewTab, [](OutOfMemory& t) { t.Choose(ID_HTML_REFRESH); },
            "ﾒﾓﾘが不足しています。", true},
        Case{"ShowingTheSource", CMyView::kPreviewTab, [](OutOfMemory& t) { t.ClickOnTab(CMyView::kSourceTab); },
            "ﾒﾓﾘが不足しています。", true},
        Case{"CopyingTheTags", CMyView::kEditTab, [](OutOfMemory& t) { t.Choose(ID_FILE_COPY_TAGS); },
            "ﾒﾓﾘが不足しています。", true, 10000},
        // A failed open starts a new document, as any failed load does.
        Case{"OpeningAHugeProject", CMyView::kEditTab,
            [](OutOfMemory& t) {
                t.Doc()->SetModifiedFlag(false); // no save prompt
                t.Prompts().QueueOpenFile(t.Path("big.twr"));
                t.Choose(ID_FILE_OPEN);
            },
            "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。", false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
