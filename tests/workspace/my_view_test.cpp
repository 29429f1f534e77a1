/*
 * Checks CMyView with a document, a settings file and a preview file, but without the program's
 * menus. OpenView and CloseView begin and end the life of the view: settings are read at the
 * start, and at the end they are written back and the preview file is removed. In between, the
 * text and the four corner colours become tags, the tags become a page, and the page goes through
 * the preview file to the browser or the source tab. Leaving the edit tab is what writes that
 * file, so the order of ClickTab calls decides which content a test sees. Large pages are written
 * in the background, and those tests wait for IsWritingPreview to turn false.
 */
#include "core_base/point_font.h"
#include "core_desktop/settings_keys.h"
#include "core_gradient/page.h"
#include "core_gradient/tags_text.h"
#include "core_text/code_page.h"
#include "framework/local_file_scheme.h"
#include "framework/notice_label.h"
#include "view_test_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kGothic[] = "ＭＳ Ｐゴシック";
constexpr char kFixedSys[] = "FixedSys";

// Faces are given in UTF-8 here but a LOGFONT holds CP932 bytes, so the name is converted before
// comparing. A negative height is a character height, while a positive one would mean the height
// of the whole cell.
void ExpectPointFont(const CFont& font, int height, const char* faceUtf8)
{
    const LOGFONT lf = font.GetLogFont();
    EXPECT_FALSE(font.IsNull());
    EXPECT_EQ(lf.lfHeight, height);
    EXPECT_EQ(lf.faceName(), Cp932FromUtf8(faceUtf8));
    EXPECT_EQ(lf.lfCharSet, 1);
}

// The state expected both on a first run and after a stored entry that cannot be used, so a
// changed default has to be followed here.
void ExpectDefaults(CMyView& view)
{
    ExpectPointFont(view.GetEditorFont(), -18, kFixedSys);
    ExpectPointFont(view.GetPreviewFont(), -16, kGothic);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view.GetColorBox(i).GetColor(), 0u) << "corner " << i;
    EXPECT_EQ(view.GetBgColor(), 0xFFFFFFu);
}

// A line feed at the very end adds no extra entry: "a\r\nb\r\n" gives a and b. One CR is dropped
// from the end of a line, so both kinds of line end give the same result.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST_F(ViewTest, FirstRunShowsThreeTabsWithTheDefaultFontsBlackCornersAndWhiteBackground)
{
    CMyView& view = OpenView();

    QTabBar* bar = view.GetTabCtrl();
    ASSERT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->tabText(0), QString::fromUtf8("編集"));
    EXPECT_EQ(bar->tabText(1), QString::fromUtf8("プレビュー"));
    EXPECT_EQ(bar->tabText(2), QString::fromUtf8("ソース"));
    EXPECT_EQ(view.GetActiveIndex(), 0);
    EXPECT_TRUE(view.GetPage(0)->isVisible());
    EXPECT_FALSE(view.GetPage(1)->isVisible());
    EXPECT_FALSE(view.GetPage(2)->isVisible());

    ExpectPointFont(view.GetTabFont(), -12, kGothic);
    EXPECT_EQ(bar->font(), view.GetTabFont().GetQFont());
    ExpectDefaults(view);
    EXPECT_EQ(view.GetTextEdit().GetWidget()->font(), view.GetEditorFont().GetQFont());
    EXPECT_EQ(view.GetSourceEdit().GetWidget()->font(), view.GetEditorFont().GetQFont());

    // Every control was attached to its page.
    EXPECT_EQ(view.GetTextEdit().GetWidget()->parentWidget(), static_cast<QWidget*>(view.GetPage(0)));
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(view.GetColorBox(i).GetWidget(), nullptr) << "corner " << i;
    ASSERT_NE(view.GetHtmlCtrl().GetWidget(), nullptr);
    EXPECT_EQ(view.GetHtmlCtrl().GetWidget()->parentWidget(), static_cast<QWidget*>(view.GetPage(1)));
    EXPECT_EQ(view.GetSourceEdit().GetWidget()->parentWidget(), static_cast<QWidget*>(view.GetPage(2)));
    // A start without stored settings is an ordinary one and must not raise a prompt.
    EXPECT_TRUE(m_prompts.Records().empty());
}

// The fonts go into the settings before the view opens, because it reads them as it starts, while
// the colours are changed on the live view. Closing has to write both kinds, and the second view
// has to read the same values back.
TEST_F(ViewTest, TeardownWritesTheSettingsThatTheNextViewStartsWith)
{
    const LOGFONT editorFont = MakePointFont(100, "Courier", 96);
    const LOGFONT previewFont = MakePointFont(160, Cp932FromUtf8("ＭＳ Ｐゴシック"), 96);
    settings::WriteFont(*m_settings, settings::kSectionSettings, editorFont);
    settings::WriteFont(*m_settings, settings::kSectionHtml, previewFont);
    const std::array<COLORREF, 4> corners{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};

    CMyView& first = OpenView();
    EXPECT_EQ(first.GetEditorFont().GetLogFont(), editorFont);
    EXPECT_EQ(first.GetPreviewFont().GetLogFont(), previewFont);
    for (int i = 0; i < 4; ++i)
        first.GetColorBox(i).SetColor(corners[std::size_t(i)]);
    first.SetBgColor(RGB(0, 0, 255));
    CloseView();

    // The whole file is compared, so an additional key or another order fails as well. BgColor is
    // the COLORREF as a decimal number: RGB(0, 0, 255) has blue in the third byte, and 255 * 65536
    // = 16711680.
    const std::vector<std::string> expected{
        "[Settings]",
        "Font=" + EncodeProfileBinary(LogFontToBytes(editorFont)),
        "Colors=PPAAAAAAAAPPAAAAAAAAPPAAPPPPPPAA",
        "[Html]",
        "Font=" + EncodeProfileBinary(LogFontToBytes(previewFont)),
        "BgColor=16711680",
    };
    EXPECT_EQ(Lines(ReadBytes(m_settings->GetPath())), expected);

    // The first view has been closed, so the reference to it must not be used from here on.
    CMyView& next = OpenView();
    EXPECT_EQ(next.GetEditorFont().GetLogFont(), editorFont);
    EXPECT_EQ(next.GetPreviewFont().GetLogFont(), previewFont);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(next.GetColorBox(i).GetColor(), corners[std::size_t(i)]) << "corner " << i;
    EXPECT_EQ(next.GetBgColor(), RGB(0, 0, 255));
}

// An entry can be bad in several ways: a font cut short, by as little as one byte of 60, a font of
// full length without a face name, or colours of 30 letters where a complete entry has 32.
TEST_F(ViewTest, UnusableSettingsFallBackToTheDefaults)
{
    LOGFONT noFace = MakePointFont(100, "Courier", 96);
    noFace.setFaceName("");
    const std::vector<std::uint8_t> validFont = [] {
        const auto b = LogFontToBytes(MakePointFont(100, "Courier", 96));
        return std::vector<std::uint8_t>(b.begin(), b.end());
    }();
    struct Case
    {
        const char* section;
        const char* key;
        std::string value;
    };
    const Case cases[] = {
        {"Settings", "Font", EncodeProfileBinary(std::span(validFont).first(59))},
        {"Settings", "Font", EncodeProfileBinary(LogFontToBytes(noFace))},
        {"Html", "Font", EncodeProfileBinary(std::span(validFont).first(30))},
        {"Html", "Font", EncodeProfileBinary(LogFontToBytes(noFace))},
        {"Settings", "Colors", std::string(30, 'P')},
        {"Html", "BgColor", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "=" + c.value);
        // Removing the file leaves the bad entry as the sole setting, so a value from the case
        // before cannot hide a wrong default.
        std::remove(m_settings->GetPath().c_str());
        m_settings->WriteProfileString(c.section, std::string_view(c.key), c.value);
        ExpectDefaults(OpenView());
        EXPECT_TRUE(m_prompts.Records().empty());
        // The view goes before the document it is attached to, and the next case opens both anew.
        m_view.reset();
        m_doc.reset();
    }
}

// The positions follow from the page area alone: boxes of 32 pixels in the corners and an edit set
// in by 34 pixels on both sides. For 250 x 120 the edit is 182 wide and the bottom right box
// stands at (218, 88). The first size comes again at the end, to check growing as well as
// shrinking.
TEST_F(ViewTest, EverySizeChangeLaysOutTheControlsOfAllThreePages)
{
    CMyView& view = OpenView();
    const QSize areas[] = {{400, 300}, {250, 120}, {400, 300}};
    for (const QSize& area : areas) {
        SCOPED_TRACE(QString("%1 x %2").arg(area.width()).arg(area.height()).toStdString());
        const QRect now = view.AdjustRect(view.rect());
        // The tabs and borders take a fixed amount off the view, so adding the missing difference
        // to its size gives the wanted page area. The ASSERT below confirms it.
        view.resize(view.width() + area.width() - now.width(), view.height() + area.height() - now.height());
        ASSERT_EQ(view.AdjustRect(view.rect()).size(), area);

        const int w = area.width();
        const int h = area.height();
        EXPECT_EQ(view.GetTextEdit().GetWidget()->geometry(), QRect(34, 0, w - 68, h));
        const QPoint boxes[] = {{0, 0}, {w - 32, 0}, {0, h - 32}, {w - 32, h - 32}};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(view.GetColorBox(i).GetWidget()->geometry(), QRect(boxes[i], QSize(32, 32))) << "corner " << i;
        EXPECT_EQ(view.GetHtmlCtrl().GetWidget()->geometry(), QRect(0, 0, w, h));
        EXPECT_EQ(view.GetSourceEdit().GetWidget()->geometry(), QRect(0, 0, w, h));
    }
}

TEST_F(ViewTest, TabChangesWriteShowAndReadThePreviewFile)
{
    CMyView& view = OpenView();
    view.GetTextEdit().SetWindowText(Cp932FromUtf8("色a\r\nb"));
    ASSERT_EQ(ReadBytes(PreviewPath()), "");

    // Leaving the edit tab writes the page; the browser is given its bare path.
    ClickTab(1);
    const std::string page = ReadBytes(PreviewPath());
    EXPECT_NE(page.find(Cp932FromUtf8("<font color=\"#000000\">色</font>")), std::string::npos);
    EXPECT_NE(page.find("<font color=\"#000000\">b</font><br>\r\n"), std::string::npos);
    QWebEngineView* browser = view.GetHtmlCtrl().GetBrowser();
    ASSERT_NE(browser, nullptr);
    QTRY_COMPARE(browser->url(), LocalFileSchemeUrl(QFile::decodeName(PreviewPath().c_str())));

    // From the preview tab the source shows the very bytes the browser got.
    ClickTab(2);
    EXPECT_EQ(view.GetSourceEdit().GetWindowText(), page);
    EXPECT_EQ(ReadBytes(PreviewPath()), page);

    struct Step
    {
        const char* what;
        std::optional<std::string> file; // nothing: no file
        std::string source;
    };
    // The length is given for the first file because a string built from the literal alone would
    // end at its zero byte: 8 + 1 + 4 makes 13. The second row expects what the first one left in
    // the source edit, so the rows cannot be reordered.
    const Step steps[] = {
        {"a file that holds a zero byte shows up to it", std::string("<b>x</b>\0tail", 13), "<b>x</b>"},
        {"a missing file leaves the source as it was", std::nullopt, "<b>x</b>"},
        {"an empty file empties it", std::string(), ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Reached from the source tab, the preview tab causes no writing, so the file planted next
        // is what the source tab reads.
        ClickTab(1);
        std::remove(PreviewPath().c_str());
        if (step.file)
            WriteBytes(PreviewPath(), *step.file);
        ClickTab(2);
        EXPECT_EQ(view.GetSourceEdit().GetWindowText(), step.source);
    }

    // Leaving the preview or source tab writes nothing; leaving the edit tab does.
    ClickTab(0);
    EXPECT_EQ(ReadBytes(PreviewPath()), "");
    // Coming from the edit tab, this writes the page again, with the same bytes as before since
    // text, colours and fonts have not changed.
    ClickTab(2);
    EXPECT_EQ(view.GetSourceEdit().GetWindowText(), page);

    CloseView();
    EXPECT_FALSE(FileExists(PreviewPath()));
    EXPECT_TRUE(m_prompts.Records().empty());
}

TEST_F(ViewTest, NewDocumentFromThePreviewTabWritesNothingAndKeepsColorsAndFonts)
{
    CMyView& view = OpenView();
    view.GetColorBox(1).SetColor(RGB(1, 2, 3));
    view.SetBgColor(RGB(4, 5, 6));
    view.GetTextEdit().SetWindowText("abc");
    ClickTab(1);
    // With the file gone, a page written by OnNewDocument or by its return to the edit tab would
    // be noticed.
    std::remove(PreviewPath().c_str());
    m_doc->SetModifiedFlag(false);
    const LOGFONT previewFont = view.GetPreviewFont().GetLogFont();

    ASSERT_TRUE(m_doc->OnNewDocument());

    EXPECT_EQ(view.GetActiveIndex(), 0);
    EXPECT_TRUE(view.GetPage(0)->isVisible());
    EXPECT_FALSE(view.GetPage(1)->isVisible());
    EXPECT_FALSE(FileExists(PreviewPath()));
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(view.GetTextEdit().GetWindowTextLength(), 0);
    EXPECT_EQ(view.GetColorBox(1).GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(view.GetBgColor(), RGB(4, 5, 6));
    EXPECT_EQ(view.GetPreviewFont().GetLogFont(), previewFont);
}

TEST_F(ViewTest, TypingMarksTheDocumentModifiedAndSettingTheTextDoesNot)
{
    CMyView& view = OpenView();
    view.GetTextEdit().SetWindowText("from code");
    EXPECT_FALSE(m_doc->IsModified());
    // The caret stands at the start after the text was set from code, which is why the typed x
    // comes first below.
    Type("x");
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(view.GetTextEdit().GetWindowText(), "xfrom code");
}

TEST_F(ViewTest, GeneratorInputIsTheHardLinesInBytesAndTheBoxColors)
{
    CMyView& view = OpenView();
    struct Case
    {
        const char* textUtf8;
        int longest;
        std::vector<std::string> lines;
    };
    // Lengths are in bytes: 色cd is 2 + 1 + 1 = 4. A break at the end of the text opens one more,
    // empty line, so the last case has three lines.
    const Case cases[] = {
        {"", 0, {""}},
        {"ab\r\n\r\n色cd", 4, {"ab", "", Cp932FromUtf8("色cd")}},
        {"\r\nxyz\r\n", 3, {"", "xyz", ""}},
    };
    const std::array<COLORREF, 4> corners{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9)};
    for (int i = 0; i < 4; ++i)
        view.GetColorBox(i).SetColor(corners[std::size_t(i)]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textUtf8);
        view.GetTextEdit().SetWindowText(Cp932FromUtf8(c.textUtf8));
        EXPECT_EQ(view.GetMaxLineLength(), c.longest);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(view.GetLineText(int(i)), c.lines[i]) << "line " << i;
        // When no line has a character the tags are an empty string, so BuildTagsText is not asked
        // for that case.
        EXPECT_EQ(view.GenerateTags(), c.longest ? BuildTagsText(c.lines, corners) : std::string());
    }
}

TEST_F(ViewTest, PreviewFileErrorsAreReportedAsFileErrors)
{
    CMyView& view = OpenView();
    view.GetTextEdit().SetWindowText("abc");

    // A page that cannot be written in full: the full disk is reported.
    {
        // The page needs more than 64 bytes, so its write breaks off. The limit ends with the
        // block, before the later steps use files again.
        FileSizeLimit limit(64);
        ClickTab(1);
    }
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, WithPath(kDiskFull, PreviewPath()));
    EXPECT_EQ(Messages()[0].caption, QString::fromUtf8("Velmor Tintwright"));
    EXPECT_EQ(Messages()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(ReadBytes(PreviewPath()), "");
    m_prompts.ClearRecords();

    // A preview path that is a folder: the file cannot be opened, which is
    // not reported, and the folder is not the program's to delete at the end.
    ClickTab(0);
    std::remove(PreviewPath().c_str());
    ASSERT_TRUE(QDir().mkdir(QFile::decodeName(PreviewPath().c_str())));
    ClickTab(1);
    EXPECT_TRUE(Messages().empty());
    CloseView();
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(QFileInfo(QFile::decodeName(PreviewPath().c_str())).isDir());
}

// At its end the view removes the page it wrote and nothing else that
// stands at the path by then.
TEST_F(ViewTest, AtTheEndOnlyTheViewsOwnPageIsRemoved)
{
    // Making a device node and giving a file to another user need root, so those two cases are
    // skipped for anyone else.
    const bool root = ::geteuid() == 0;
    const struct
    {
        const char* name;
        // Runs after the page was written and before the view closes, and replaces what stands at
        // the path.
        std::function<bool(const std::string&)> plant; // false: cannot be made here
        bool removed;
    } cases[] = {
        {"its own page", [](const std::string&) { return true; }, true},
        {"a file another program put in its place",
            [](const std::string& path) {
                // The new file is written beside the page and then renamed over it. The path stays
                // the same, but the file behind it is no longer the one the view wrote.
                WriteBytes(path + ".other", "other");
                return std::rename((path + ".other").c_str(), path.c_str()) == 0;
            },
            false},
        {"a named pipe",
            [](const std::string& path) { return std::remove(path.c_str()) == 0 && ::mkfifo(path.c_str(), 0600) == 0; },
            false},
        {"a device node",
            [root](const std::string& path) {
                return root && std::remove(path.c_str()) == 0
                    && ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
            },
            false},
        {"another user's file",
            [root](const std::string& path) {
                WriteBytes(path + ".other", "theirs");
                return root && ::chown((path + ".other").c_str(), 65534, 65534) == 0
                    && std::rename((path + ".other").c_str(), path.c_str()) == 0;
            },
            false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMyView& view = OpenView();
        view.GetTextEdit().SetWindowText("abc");
        ClickTab(1);
        ASSERT_NE(ReadBytes(PreviewPath()), "");
        if (!c.plant(PreviewPath())) {
            std::cout << "[  SKIPPED ] " << c.name << ": made only as root\n";
            CloseView();
            continue;
        }
        CloseView();
        // lstat examines the name without opening it. Opening a pipe for reading would block as
        // long as nobody writes to it.
        struct stat st;
        EXPECT_EQ(::lstat(PreviewPath().c_str(), &st) == 0, !c.removed);
        EXPECT_TRUE(m_prompts.Records().empty());
        // Clears away what the case planted, so that the next view finds the path free.
        std::remove(PreviewPath().c_str());
    }
}

// Each letter has a tag of its own, so a page is recognised by single letters. The word second has
// no f, so a missing f shows that the second view is not reading the first one's page. An s proves
// less, as the word first has one too.
TEST_F(ViewTest, TwoCopiesFromOneFolderEachShowTheirOwnPage)
{
    CMyView& first = OpenView();
    first.GetTextEdit().SetWindowText("first");
    ClickTab(2);
    ASSERT_EQ(first.GetPreviewPath(), PreviewPath());
    EXPECT_NE(first.GetSourceEdit().GetWindowText().find(">f</font>"), std::string::npos);

    // A second copy of the same executable while the first runs.
    CMyDoc doc;
    doc.SetPrompts(&m_prompts);
    // Declared after doc, so that an early return from a failed ASSERT destroys the view before
    // its document.
    auto second = std::make_unique<CMyView>(*m_settings, m_exePath);
    second->SetPrompts(&m_prompts);
    doc.AddView(second.get());
    doc.SetOwnerWindow(second.get());
    doc.OnNewDocument();
    second->resize(500, 400);
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    const std::string own = second->GetPreviewPath();
    ASSERT_FALSE(own.empty());
    EXPECT_NE(own, PreviewPath());
    struct stat st;
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    // The owner may read and write, and nobody else has access. The mask drops the file type bits
    // that st_mode holds as well.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    second->GetTextEdit().SetWindowText("second");
    QTabBar* bar = second->GetTabCtrl();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    ASSERT_EQ(second->GetActiveIndex(), 2);
    const std::string secondSource = second->GetSourceEdit().GetWindowText();
    EXPECT_NE(secondSource.find(">s</font>"), std::string::npos);
    EXPECT_EQ(secondSource.find(">f</font>"), std::string::npos);

    // Each copy reads back its own page; the second's end leaves the first's file.
    ClickTab(0);
    ClickTab(2);
    EXPECT_NE(first.GetSourceEdit().GetWindowText().find(">f</font>"), std::string::npos);
    // This view is not the fixture's, so its end is carried out by hand: OnDestroy first, while
    // the object still exists, then the release.
    second->OnDestroy();
    second.reset();
    EXPECT_FALSE(FileExists(own));
    EXPECT_TRUE(FileExists(PreviewPath()));
    CloseView();
    EXPECT_FALSE(FileExists(PreviewPath()));
    EXPECT_TRUE(m_prompts.Records().empty());
}

TEST_F(ViewTest, ColorBoxesAreNamedForAssistiveTechnologyAndShowTheirColorInATooltip)
{
    CMyView& view = OpenView();
    // The order of the names fixes the corner numbers used throughout: 0 top left, 1 top right, 2
    // bottom left, 3 bottom right.
    const char* names[] = {"左上の色", "右上の色", "左下の色", "右下の色"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        QWidget* box = view.GetColorBox(i).GetWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->accessibleName(), QString::fromUtf8(names[i]));
        EXPECT_EQ(box->accessibleDescription(), QString::fromUtf8("ダブルクリックか Enter キーで色を選びます"));
        EXPECT_EQ(box->toolTip(),
            QString::fromUtf8(names[i]) + QString::fromUtf8(" (#000000)\nダブルクリックか Enter キーで色を選びます"));
        // Reached by Tab, not taken by a click.
        EXPECT_EQ(box->focusPolicy(), Qt::TabFocus);
    }
    // The tooltip follows a colour chosen by double-click.
    m_prompts.QueueColor(RGB(0x12, 0xab, 0xff));
    QWidget* topRight = view.GetColorBox(1).GetWidget();
    QTest::mouseDClick(topRight, Qt::LeftButton, {}, topRight->rect().center());
    // RGB(0x12, 0xab, 0xff) is the value 0xffab12, with red in the lowest byte, but the tooltip
    // writes red first.
    EXPECT_TRUE(topRight->toolTip().startsWith(QString::fromUtf8("右上の色 (#12abff)")));
}

namespace {

// A text whose tags exceed what is written at once.
std::string LargeText()
{
    std::string text;
    const std::string line = Cp932FromUtf8("abc色<def>&ghijklmnopqrstuvwxyz0123456789");
    // Adds whole lines until the tag size counted for the text passes kInlineBytes by more than
    // 1000. The word added at the end leaves the last line without a break.
    while (TagsTextSize({text}) <= PreviewWriter::kInlineBytes + 1000)
        text += line + "\r\n";
    return text + "end";
}

} // namespace

TEST_F(ViewTest, ALargePageIsWrittenInTheBackgroundAndReadOnlyOnceComplete)
{
    CMyView& view = OpenView();
    view.GetTextEdit().SetWindowText(LargeText());
    // Built from the view's own text, colours and font before the tab is left, so the file has to
    // match it byte for byte.
    const std::string expected = BuildPreviewPage(
        view.GetBgColor(), view.GetPreviewFont().GetLogFont(), view.GenerateTags(), GetScreenLogPixelsY());

    // Straight to the source tab: it waits for the page, then shows the file.
    ClickTab(2);
    // The macro runs the event loop while it waits, so the view can take note that the background
    // write has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!view.IsWritingPreview(), 60000);
    EXPECT_EQ(ReadBytes(PreviewPath()), expected);
    EXPECT_TRUE(view.GetSourceEdit().IsShowingFile());
    EXPECT_EQ(view.GetSourceEdit().GetWindowText(), expected);
    EXPECT_EQ(view.GetSourceEdit().GetWindowTextLength(), int(expected.size()));
    // Line feeds plus one: the piece after the last line feed counts as a line even if it is
    // empty.
    EXPECT_EQ(view.GetSourceEdit().GetFileView()->LineCount(),
        std::size_t(std::count(expected.begin(), expected.end(), '\n')) + 1);
    EXPECT_TRUE(view.GetSourceEdit().GetFileView()->isVisible());
    EXPECT_FALSE(view.GetSourceEdit().GetWidget()->isVisible());
    EXPECT_EQ(view.GetSourceEdit().GetFileView()->geometry(), view.GetSourceEdit().GetWidget()->geometry());

    // The preview tab is given the file once it is complete.
    ClickTab(0);
    ClickTab(1);
    QWebEngineView* browser = view.GetHtmlCtrl().GetBrowser();
    QTRY_VERIFY_WITH_TIMEOUT(!view.IsWritingPreview(), 60000);
    QTRY_COMPARE(browser->url(), LocalFileSchemeUrl(QFile::decodeName(PreviewPath().c_str())));

    // A small page afterwards goes back into the edit.
    ClickTab(0);
    view.GetTextEdit().SetWindowText("abc");
    ClickTab(2);
    EXPECT_FALSE(view.GetSourceEdit().IsShowingFile());
    EXPECT_EQ(view.GetSourceEdit().GetWindowText(), ReadBytes(PreviewPath()));
    EXPECT_TRUE(view.GetSourceEdit().GetWidget()->isVisible());

    // So does a small page with a line longer than the edit lays out quickly.
    ClickTab(0);
    // 2000 letters of 30 bytes each give some 60,000 bytes of tags without a break. The file view
    // is expected for this, unlike for the abc just above.
    view.GetTextEdit().SetWindowText(std::string(2000, 'a'));
    ClickTab(2);
    EXPECT_TRUE(view.GetSourceEdit().IsShowingFile());
    EXPECT_EQ(view.GetSourceEdit().GetWindowText(), ReadBytes(PreviewPath()));
    EXPECT_TRUE(Messages().empty());
}

// The refusal is a notice over the edit, not a message box: the keys typed
// after it (a space, Enter) go on into the edit, none taken by a box.
TEST_F(ViewTest, AnEditThatWouldMakeALineTooLongIsRefusedWithANoticeThatTakesNoKeys)
{
    CMyView& view = OpenView();
    CMyView::SizeLimits limits;
    // The first line is exactly at this limit, so an x typed at its end would make 5 bytes and is
    // refused.
    limits.editLine = 4;
    view.SetSizeLimits(limits);
    view.GetTextEdit().SetWindowText("abcd\r\nef");
    view.GetTextEdit().SetSel(4, 4);
    QPlainTextEdit* edit = view.GetTextEdit().GetWidget();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(view.GetTextEdit().GetWindowText(), "abcd\r\nef");
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_TRUE(Messages().empty());
    const auto* notice = edit->findChild<NoticeLabel*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QString::fromUtf8("行が長すぎます。1 行は 4 バイトまでです。"));

    // Enter at the end of abcd opens a new line, where y, z and the space are 3 bytes and within
    // the limit. A message box, had one opened, would have taken these keys.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("yz "));
    EXPECT_EQ(view.GetTextEdit().GetWindowText(), "abcd\r\nyz \r\nef");
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ViewTest, ALargePageThatCannotBeWrittenIsReportedOnceTheWriteHasEnded)
{
    CMyView& view = OpenView();
    view.GetTextEdit().SetWindowText(LargeText());
    {
        // The limit has to last until the background write is over. Were the block to end right
        // after the click, the page could still be written in full and no error would be reported.
        FileSizeLimit limit(4096);
        ClickTab(1);
        QTRY_VERIFY_WITH_TIMEOUT(!view.IsWritingPreview(), 60000);
    }
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, WithPath(kDiskFull, PreviewPath()));
    EXPECT_EQ(Messages()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(ReadBytes(PreviewPath()), "");
}

TEST_F(ViewTest, APageTooLargeToMakeOrToShowGivesTheMessageInItsPlace)
{
    CMyView& view = OpenView();
    const std::string text = "abcd";
    const std::string message = Cp932FromUtf8("テキストが大きすぎるため、プレビューを表示できません。");
    view.GetTextEdit().SetWindowText(text);
    // Two limits act at different points: pageTags decides whether a page is made, browserPage
    // whether the finished page goes to the browser. Both are tried at the exact size, which
    // passes, and at one byte less, which does not.
    const std::size_t tags = TagsTextSize({text});
    const std::size_t page = BuildPreviewPage(
        view.GetBgColor(), view.GetPreviewFont().GetLogFont(), view.GenerateTags(), GetScreenLogPixelsY())
                                 .size();
    QWebEngineView* browser = view.GetHtmlCtrl().GetBrowser();
    const QUrl fileUrl = LocalFileSchemeUrl(QFile::decodeName(PreviewPath().c_str()));

    // In the third case the file is still written, so the source tab shows the page while the
    // preview tab shows the message. The last case checks that the message gives way to the page
    // again.
    const struct
    {
        const char* name;
        std::size_t pageTags, browserPage;
        bool written;
        bool browserGetsPage;
    } cases[] = {
        {"too large to make", tags - 1, page, false, false},
        {"within the limits", tags, page, true, true},
        {"too large for the browser", tags, page - 1, true, false},
        {"within them again", tags, page, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMyView::SizeLimits limits;
        limits.pageTags = c.pageTags;
        limits.browserPage = c.browserPage;
        // The limits must be in place before the edit tab is left, since that is when the page is
        // made. Each round ends on the source tab, from which nothing would be written, hence the
        // return to the edit tab first.
        view.SetSizeLimits(limits);
        ClickTab(0);
        ClickTab(1);
        EXPECT_EQ(FileExists(PreviewPath()), c.written);
        QLabel* label = view.GetHtmlCtrl().GetMessageLabel();
        if (c.browserGetsPage) {
            EXPECT_EQ(label, nullptr);
            QTRY_COMPARE(browser->url(), fileUrl);
        } else {
            ASSERT_NE(label, nullptr);
            // The label holds Unicode text and the source edit CP932 bytes, so the same message is
            // compared in two encodings.
            EXPECT_EQ(label->text(), QString::fromStdString(Utf8FromCp932(message)));
            EXPECT_EQ(label->geometry(), view.GetHtmlCtrl().GetBrowser()->geometry());
        }
        ClickTab(2);
        EXPECT_EQ(view.GetSourceEdit().GetWindowText(), c.written ? ReadBytes(PreviewPath()) : message);
    }
    EXPECT_TRUE(Messages().empty());
}
