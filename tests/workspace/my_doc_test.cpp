/*
 * Runs a document through opening and saving project files and checks four things: the returned
 * result, the message shown, the document's name and modified flag, and what the view displays.
 * Tables of cases feed two parameterized tests, one for loading and one for failing saves. Both
 * start from a view filled with values of its own, so that an unwanted change shows up. A snapshot
 * taken before a load is compared with one taken after it. A round trip test saves in one view and
 * loads in a second one, and the last test checks how error numbers turn into messages.
 */
#include "core_base/point_font.h"
#include "core_desktop/settings_keys.h"
#include "core_os/file_errors.h"
#include "core_project/project_codec.h"
#include "core_text/code_page.h"
#include "view_test_fixture.h"

#include <QDir>
#include <QSignalSpy>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kCaption[] = "Velmor Tintwright";
constexpr char kUntitled[] = "無題";
constexpr char kWrongMagic[] = "ファイル形式が違います。";
constexpr char kInvalidFormat[] = "予期しないﾌｧｲﾙ形式です。";
// The figures belong to the LineTooLong case, whose second line is one byte over the limit; change
// them together.
constexpr char kLineTooLong[] = "長すぎる行があるため、このプロジェクトを開けません。2 行目が 32769 バイトあります "
                                "(1 行は 32768 バイトまで)。このテキストは tintwr-render で HTML にできます。";
constexpr char kNotFound[] = "%1 が見つかりませんでした。";
constexpr char kHardLinked[]
    = "%1 には別の名前 (ﾊｰﾄﾞ ﾘﾝｸ) もあるため、上書きしませんでした。別の名前で保存してください。";

QString Q(const std::string& path) { return QFile::decodeName(path.c_str()); }

// The four corners differ from each other and the background has three different channel values,
// so swapped corners or channels would fail a comparison. The text is in code page 932 and mixes
// wide and half-width characters, a tab, line ends and markup characters.
ProjectRecord SampleRecord()
{
    ProjectRecord r;
    r.corners = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    r.font = MakePointFont(180, Cp932FromUtf8("ＭＳ Ｐゴシック"), 96);
    r.font.lfWeight = 700;
    r.font.lfItalic = 1;
    r.background = RGB(0x12, 0x34, 0x56);
    r.text = Cp932FromUtf8("グラデーション\r\n\tﾃｷｽﾄ <&>\r\n");
    return r;
}

// Encodes the record in memory with the project codec. Tests use the bytes as the expected content
// of a saved file, or damage them to get a file that is broken in just one place.
std::string ProjectBytes(const ProjectRecord& r)
{
    MemoryStream out;
    WriteProject(r, out);
    return std::string(out.Data().begin(), out.Data().end());
}

// A path the process may not read, or empty when there is none here: a
// file without permissions does not stop the superuser, a write-only
// kernel attribute does.
std::string UnreadablePath(const std::string& candidate)
{
    // The file has to exist before its permissions are taken away, because a missing file would
    // fail with ENOENT and not EACCES.
    WriteBytes(candidate, "x");
    ::chmod(candidate.c_str(), 0);
    // An ordinary user gets the candidate back at once. The superuser can open it, so the loop
    // goes on to the kernel attribute.
    for (const std::string& path : {candidate, std::string("/sys/bus/pci/rescan")}) {
        // errno is read only after a failed open. Any error other than EACCES, such as a missing
        // attribute, rules the path out.
        int fd = ::open(path.c_str(), O_RDONLY);
        if (fd >= 0)
            ::close(fd);
        else if (errno == EACCES)
            return path;
    }
    // LoadTest skips its case when it gets this empty path.
    return {};
}

// Holds copies of the values, so a snapshot stays as it was while the view changes.
struct ShownState
{
    std::string text;
    std::array<COLORREF, 4> corners;
    COLORREF background;
    LOGFONT previewFont;
    LOGFONT editorFont;
    int tab;
};

ShownState StateOf(CMyView& view)
{
    ShownState s;
    s.text = view.GetTextEdit().GetWindowText();
    for (int i = 0; i < 4; ++i)
        s.corners[std::size_t(i)] = view.GetColorBox(i).GetColor();
    s.background = view.GetBgColor();
    s.previewFont = view.GetPreviewFont().GetLogFont();
    s.editorFont = view.GetEditorFont().GetLogFont();
    s.tab = view.GetActiveIndex();
    return s;
}

// Uses EXPECT throughout, so one run reports every field that differs.
void ExpectSameState(const ShownState& a, const ShownState& b)
{
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.corners, b.corners);
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.previewFont, b.previewFont);
    EXPECT_EQ(a.editorFont, b.editorFont);
    EXPECT_EQ(a.tab, b.tab);
}

} // namespace

class ProjectTest : public ViewTest
{
protected:
    // A view that shows a project of its own on the source tab, the document
    // named after an earlier file and modified.
    CMyView& OpenShowingAProject()
    {
        CMyView& view = OpenView();
        view.GetTextEdit().SetWindowText("earlier text");
        view.GetColorBox(0).SetColor(RGB(10, 20, 30));
        view.GetColorBox(3).SetColor(RGB(40, 50, 60));
        view.SetBgColor(RGB(70, 80, 90));
        // Page 2 differs from the page 0 that a reset must select, so the two outcomes can be told
        // apart.
        view.SetActivePage(2);
        m_doc->SetPathName(Q(Path("earlier.twr")), false);
        // Comes last, so the flag is set whatever the calls above did to it.
        m_doc->SetModifiedFlag(true);
        return view;
    }

    void ExpectOneMessage(const QString& text, MsgIcon icon)
    {
        const auto messages = Messages();
        // Guards the index below. A failed ASSERT leaves only this helper, and the calling test
        // carries on.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, text);
        EXPECT_EQ(messages[0].caption, QString::fromUtf8(kCaption));
        EXPECT_EQ(messages[0].icon, icon);
    }
};

// In the table of load cases, Reset goes with data that breaks off after a valid start, while a
// refused file or one that cannot be opened goes with Untouched.
enum class After {
    Opened, // named after the file, not modified, the view as it was
    Reset, // an untitled new document: edit tab, empty text, colours kept
    Untouched, // the document as it was, modified flag included
};

// The file is described by a function because the table is built before any fixture exists, and
// paths come from the running test.
struct LoadCase
{
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    // Makes the file and returns its path; empty to skip the case here.
    std::function<std::string(ProjectTest&)> make;
    After after;
    const char* message; // with %1 for the path; null for none
    MsgIcon icon;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as LoadCase.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadTest : public ProjectTest, public ::testing::WithParamInterface<LoadCase>
{ };

TEST_P(LoadTest, ShowsTheMessageAndLeavesTheDocumentAsTheOutcomeSays)
{
    const LoadCase& c = GetParam();
    CMyView& view = OpenShowingAProject();
    const ShownState before = StateOf(view);
    const std::string path = c.make(*this);
    if (path.empty())
        GTEST_SKIP() << "no such file can be made here";
    // Created after the view is set up, so it counts only signals sent by the load itself.
    QSignalSpy recent(m_doc.get(), &CDocument::addToRecentFileList);

    const bool opened = m_doc->OnOpenDocument(Q(path));

    if (c.message)
        ExpectOneMessage(WithPath(c.message, path), c.icon);
    else
        EXPECT_TRUE(Messages().empty());
    switch (c.after) {
    case After::Opened:
        EXPECT_TRUE(opened);
        EXPECT_EQ(m_doc->GetPathName(), Q(path));
        EXPECT_EQ(m_doc->GetTitle(), QFileInfo(Q(path)).fileName());
        EXPECT_FALSE(m_doc->IsModified());
        // Must stop the test on a wrong count, since the next line reads the first signal.
        ASSERT_EQ(recent.count(), 1);
        EXPECT_EQ(recent[0][0].toString(), Q(path));
        ExpectSameState(StateOf(view), before);
        break;
    // The braces keep the local variable out of the next case; without them the jump to that label
    // would not compile.
    case After::Reset: {
        EXPECT_FALSE(opened);
        EXPECT_EQ(m_doc->GetTitle(), QString::fromUtf8(kUntitled));
        EXPECT_TRUE(m_doc->GetPathName().isEmpty());
        EXPECT_FALSE(m_doc->IsModified());
        EXPECT_EQ(recent.count(), 0);
        // Starts from the old state and changes only text and tab, so colours, background and both
        // fonts must survive the reset.
        ShownState expected = before;
        expected.text.clear();
        expected.tab = 0;
        ExpectSameState(StateOf(view), expected);
        break;
    }
    case After::Untouched:
        EXPECT_FALSE(opened);
        EXPECT_EQ(m_doc->GetPathName(), Q(Path("earlier.twr")));
        EXPECT_EQ(m_doc->GetTitle(), "earlier.twr");
        EXPECT_TRUE(m_doc->IsModified());
        EXPECT_EQ(recent.count(), 0);
        ExpectSameState(StateOf(view), before);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LoadTest,
    ::testing::Values(LoadCase{"WrongMagic",
                          [](ProjectTest& t) {
                              std::string bytes = ProjectBytes(SampleRecord());
                              // One changed byte near the start is enough for a refusal; the rest
                              // is a valid project.
                              bytes[4] = '!';
                              WriteBytes(t.Path("magic.twr"), bytes);
                              return t.Path("magic.twr");
                          },
                          After::Untouched, kWrongMagic, MsgIcon::Error},
        LoadCase{"EmptyFile",
            [](ProjectTest& t) {
                // An empty file counts as opened: it gives the document its name but changes
                // nothing in the view.
                WriteBytes(t.Path("empty.twr"), "");
                return t.Path("empty.twr");
            },
            After::Opened, nullptr, MsgIcon::None},
        LoadCase{"DataEndsInTheText",
            [](ProjectTest& t) {
                ProjectRecord r = SampleRecord();
                r.text = "0123456789";
                std::string bytes = ProjectBytes(r);
                bytes.resize(bytes.size() - 4);
                WriteBytes(t.Path("short.twr"), bytes);
                return t.Path("short.twr");
            },
            After::Reset, kInvalidFormat, MsgIcon::Exclamation},
        LoadCase{"DataEndsInTheColors",
            [](ProjectTest& t) {
                // Eleven bytes still include the one that WrongMagic changes, so this file gets
                // past that check and fails later, which resets the document.
                WriteBytes(t.Path("colours.twr"), ProjectBytes(SampleRecord()).substr(0, 11));
                return t.Path("colours.twr");
            },
            After::Reset, kInvalidFormat, MsgIcon::Exclamation},
        // A line the edit could not lay out in good time: refused whole.
        LoadCase{"LineTooLong",
            [](ProjectTest& t) {
                ProjectRecord r = SampleRecord();
                // 32 * 1024 + 1 is 32769 bytes, one more than allowed. The short line before it
                // makes the reported line number 2.
                r.text = "short\r\n" + std::string(32 * 1024 + 1, 'a') + "\r\nend";
                WriteBytes(t.Path("long.twr"), ProjectBytes(r));
                return t.Path("long.twr");
            },
            After::Untouched, kLineTooLong, MsgIcon::Exclamation},
        LoadCase{"MissingFile", [](ProjectTest& t) { return t.Path("missing.twr"); }, After::Untouched, kNotFound,
            MsgIcon::Exclamation},
        LoadCase{"AccessDenied", [](ProjectTest& t) { return UnreadablePath(t.Path("locked.twr")); }, After::Untouched,
            kAccessDenied, MsgIcon::Exclamation}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectTest, SavingAndLoadingRestoresColorsBackgroundTextAndPreviewFont)
{
    const ProjectRecord sample = SampleRecord();
    // Must be written before the view opens, which takes its preview font from the settings; the
    // saved bytes are later expected to contain it.
    settings::WriteFont(*m_settings, settings::kSectionHtml, sample.font);
    CMyView& view = OpenView();
    for (int i = 0; i < 4; ++i)
        view.GetColorBox(i).SetColor(sample.corners[std::size_t(i)]);
    view.SetBgColor(sample.background);
    view.GetTextEdit().SetWindowText(sample.text);
    m_doc->SetModifiedFlag(true);
    const std::string path = Path("project.twr");
    QSignalSpy recent(m_doc.get(), &CDocument::addToRecentFileList);

    ASSERT_TRUE(m_doc->OnSaveDocument(Q(path)));
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetPathName(), Q(path));
    EXPECT_EQ(m_doc->GetTitle(), "project.twr");
    EXPECT_EQ(recent.count(), 1);
    EXPECT_EQ(ReadBytes(path), ProjectBytes(sample));

    // A fresh run with the default settings opens it.
    CloseView();
    // With the settings file gone, the sample font can reach the next view only through the
    // project file. The assertion also requires that the file existed.
    ASSERT_EQ(std::remove(m_settings->GetPath().c_str()), 0);
    CMyView& next = OpenView();
    next.SetActivePage(2);
    // Read before loading, because a project must leave the editor font alone.
    const LOGFONT editorFont = next.GetEditorFont().GetLogFont();
    ASSERT_TRUE(m_doc->OnOpenDocument(Q(path)));

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(next.GetColorBox(i).GetColor(), sample.corners[std::size_t(i)]) << "corner " << i;
    EXPECT_EQ(next.GetBgColor(), sample.background);
    EXPECT_EQ(next.GetTextEdit().GetWindowText(), sample.text);
    EXPECT_EQ(next.GetPreviewFont().GetLogFont(), sample.font);
    EXPECT_EQ(next.GetEditorFont().GetLogFont(), editorFont);
    EXPECT_EQ(next.GetActiveIndex(), 2);
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_TRUE(Messages().empty());

    // Typing one character afterwards marks it.
    next.SetActivePage(0);
    Type("z");
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(ProjectTest, LoadedTextEndsAtItsZeroByteAndAnUnusableFontBecomesTheDefault)
{
    ProjectRecord r = SampleRecord();
    // The explicit length keeps all five bytes; without it the string would end at the zero byte
    // and already be "ab".
    r.text = std::string("ab\0cd", 5);
    r.font.setFaceName("");
    WriteBytes(Path("odd.twr"), ProjectBytes(r));
    CMyView& view = OpenView();

    ASSERT_TRUE(m_doc->OnOpenDocument(Q(Path("odd.twr"))));
    EXPECT_EQ(view.GetTextEdit().GetWindowText(), "ab");
    // Compares the whole font, so the size must also go from the sample's 180 to the default 120.
    EXPECT_EQ(view.GetPreviewFont().GetLogFont(), MakePointFont(120, Cp932FromUtf8("ＭＳ Ｐゴシック"), 96));
    // Shows that the rest of the record is still used when its font is not.
    EXPECT_EQ(view.GetBgColor(), r.background);
}

struct SaveCase
{
    const char* name;
    const char* target; // under the projects folder
    // Bytes a file may grow to while saving. Going over such a limit gives EFBIG, which is
    // reported like a full disk.
    rlim_t sizeLimit; // 0: none
    const char* message;
    bool hardLinked = false; // the old file has a second name elsewhere
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveFailureTest : public ProjectTest, public ::testing::WithParamInterface<SaveCase>
{ };

TEST_P(SaveFailureTest, KeepsTheOldFileTheDocumentAndNoNewFile)
{
    const SaveCase& c = GetParam();
    CMyView& view = OpenShowingAProject();
    // 200 bytes of text cannot fit under the limit of 100, so the write has to fail.
    view.GetTextEdit().SetWindowText(std::string(200, 'x'));
    const QString folder = m_dir.filePath("projects");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Differs from what the document holds, so even a partial overwrite would be noticed.
    const std::string old = ProjectBytes(SampleRecord());
    WriteBytes(Path("projects/old.twr"), old);
    if (c.hardLinked) {
        // The second name lies outside the projects folder, so the listing checked at the end
        // still shows one file.
        ASSERT_EQ(::link(Path("projects/old.twr").c_str(), Path("second.twr").c_str()), 0);
    }
    const std::string path = Path(QString("projects/") + c.target);

    // Starts as true so that only the call can make the check below pass.
    bool saved = true;
    {
        // The limit lasts only for this block and is gone before the checks read files and report
        // results.
        std::optional<FileSizeLimit> limit;
        if (c.sizeLimit)
            limit.emplace(c.sizeLimit);
        saved = m_doc->OnSaveDocument(Q(path));
    }

    EXPECT_FALSE(saved);
    ExpectOneMessage(WithPath(c.message, path), MsgIcon::Exclamation);
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetPathName(), Q(Path("earlier.twr")));
    // Hidden entries are listed too, so a leftover temporary file would be found even with a
    // leading dot.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"old.twr"});
    EXPECT_EQ(ReadBytes(Path("projects/old.twr")), old);
}

// The folder "gone" is never created. Both disk cases use the same limit, once over an existing
// file and once for a new name.
INSTANTIATE_TEST_SUITE_P(Causes, SaveFailureTest,
    ::testing::Values(SaveCase{"DiskFullOverAnOldFile", "old.twr", 100, kDiskFull},
        SaveCase{"DiskFullAsANewFile", "new.twr", 100, kDiskFull},
        SaveCase{"MissingFolder", "gone/new.twr", 0, kNotFound},
        SaveCase{"HardLinkedOldFile", "old.twr", 0, kHardLinked, true}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST(FileErrorTest, CausesFromErrnoGiveTheirMessagesWithTheFullPath)
{
    struct Case
    {
        int error;
        FileErrorCause cause;
        const char* message;
    };
    // Several numbers may share a cause, as EACCES and EROFS do. EPROTO stands for errors without
    // a message of their own.
    const Case cases[] = {
        {ENOENT, FileErrorCause::fileNotFound, "%1 が見つかりませんでした。"},
        {ENOTDIR, FileErrorCause::badPath, "%1 には無効なﾊﾟｽが含まれています。"},
        {EMFILE, FileErrorCause::tooManyOpenFiles, "開いているﾌｧｲﾙが多すぎるため、%1 を開けませんでした。"},
        {EACCES, FileErrorCause::accessDenied, "%1 へのｱｸｾｽは拒否されました。"},
        {EROFS, FileErrorCause::accessDenied, "%1 へのｱｸｾｽは拒否されました。"},
        {EBADF, FileErrorCause::invalidFile, "%1 へ無効なﾌｧｲﾙ ﾊﾝﾄﾞﾙが関連付けられていました。"},
        {ESPIPE, FileErrorCause::badSeek, "%1 のｼｰｸに失敗しました。"},
        {EIO, FileErrorCause::hardIO, "%1 へのｱｸｾｽ中にﾊｰﾄﾞｳｪｱ I/O ｴﾗｰが報告されました。"},
        {ETXTBSY, FileErrorCause::sharingViolation, "%1 へのｱｸｾｽ中に共有違反が発生しました。"},
        {ENOLCK, FileErrorCause::lockViolation, "%1 へのｱｸｾｽ中にﾛｯｸ違反が発生しました。"},
        {ENOSPC, FileErrorCause::diskFull, "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。"},
        {EFBIG, FileErrorCause::diskFull, "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。"},
        {EMLINK, FileErrorCause::hardLinked, kHardLinked},
        {EPROTO, FileErrorCause::genericException, "%1 へのｱｸｾｽ中に不明なｴﾗｰが発生しました。"},
    };
    // The space and the half-width characters check that the path appears in the message
    // unchanged.
    const std::string path = "/home/user/ﾃﾞｰﾀ/a b.twr";
    for (const Case& c : cases) {
        // Adds the error number to a failure, since all rows share the same two checks.
        SCOPED_TRACE(c.error);
        EXPECT_EQ(FileErrorCauseOf(c.error), c.cause);
        EXPECT_EQ(FileErrorMessage(c.cause, path), WithPath(c.message, path).toStdString());
    }
}
