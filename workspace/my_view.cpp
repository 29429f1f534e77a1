#include "workspace/my_view.h"

#include "core_base/archive.h"
#include "core_base/byte_stream.h"
#include "core_base/code_page.h"
#include "core_base/file_exception.h"
#include "core_base/settings_store.h"
#include "core_gradient/preview_page.h"
#include "core_gradient/tags_text.h"
#include "core_project/project_codec.h"
#include "core_project/settings_keys.h"
#include "framework/document.h"
#include "framework/frame_wnd.h"
#include "framework/progress.h"
#include "framework/screen_dpi.h"
#include "framework/user_exception.h"
#include "framework/window_styles.h"
#include "resources/dialog_templates.h"
#include "resources/strings.h"
#include "workspace/tab_page.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTabBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kTabFontFace = faces::kProportionalGothic;
constexpr int kTabFontTenths = 90;
constexpr int kTabStopUnits = 16;
constexpr char kMsgWrongMagic[] = "ファイル形式が違います。";

} // namespace

CMyView::CMyView(CSettingsStore& settings, const std::string& exePath, QWidget* parent)
    : CTabView(parent), m_settings(settings), m_previewClaim(exePath), m_previewPath(m_previewClaim.Path())
{
    connect(&m_writer, &CPreviewWriter::Finished, this,
        [this](const CPreviewWriter::Outcome& outcome, bool idle) { OnPreviewWritten(outcome, idle); });
    ModifyStyle(this, 0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    OnCreate();
}

CMyView::~CMyView() { OnDestroy(); }

void CMyView::OnCreate()
{
    if (m_fontTab.CreatePointFont(kTabFontTenths, QString::fromUtf8(kTabFontFace)))
        GetTabCtrl()->setFont(m_fontTab.GetQFont());

    AddPage(QString::fromUtf8("編集"), kEditPageId, IDD_EDIT_PAGE);
    AddPage(QString::fromUtf8("プレビュー"), kPreviewPageId, IDD_PREVIEW_PAGE);
    AddPage(QString::fromUtf8("ソース"), kSourcePageId, IDD_SOURCE_PAGE);

    const auto editorFont = settings::ReadFont(m_settings, settings::kSectionSettings);
    if (!editorFont || !m_fontEdit.CreateFontIndirect(*editorFont))
        m_fontEdit.CreatePointFont(
            settings::kDefaultEditorFontTenths, QString::fromUtf8(settings::kDefaultEditorFontFace));

    ApplyEditorFont();

    m_clrCorners = settings::ReadCornerColors(m_settings).value_or(std::array<COLORREF, 4>{});

    const auto previewFont = settings::ReadFont(m_settings, settings::kSectionHtml);
    if (!previewFont || !m_fontHtml.CreateFontIndirect(*previewFont))
        m_fontHtml.CreatePointFont(
            settings::kDefaultPreviewFontTenths, QString::fromUtf8(settings::kDefaultPreviewFontFaceUtf8));

    m_clrBg = settings::ReadBgColor(m_settings);

    for (std::size_t i = 0; i < m_wndColor.size(); ++i)
        m_wndColor[i].SetColor(m_clrCorners[i]);
}

void CMyView::OnDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;

    settings::WriteFont(m_settings, settings::kSectionSettings, m_fontEdit.GetLogFont());
    settings::WriteFont(m_settings, settings::kSectionHtml, m_fontHtml.GetLogFont());
    for (std::size_t i = 0; i < m_wndColor.size(); ++i)
        m_clrCorners[i] = m_wndColor[i].GetColor();
    settings::WriteCornerColors(m_settings, m_clrCorners);
    settings::WriteBgColor(m_settings, m_clrBg);

    // No page may be half way to the file while it is deleted.
    m_writer.Finish();
    ShowBusy(false);
    struct stat st;
    if (!m_previewPath.empty() && ::lstat(m_previewPath.c_str(), &st) == 0 && ::unlink(m_previewPath.c_str()) != 0) {
        const int err = errno;
        ShowMessage(
            QString::fromStdString(FileErrorMessage(CFileException::ErrnoToCause(err), m_previewPath)), MsgIcon::Error);
    }

    DestroyPages();
}

bool CMyView::OnInitPage(int index, UINT id)
{
    QWidget* page = GetPage(index);
    ModifyStyle(page, 0, WS_CLIPCHILDREN);
    switch (id) {
    case kEditPageId:
        m_wndEdit.SubclassDlgItem(IDC_TEXT_EDIT, page);
        m_wndEdit.SetLineLimit(m_limits.editLine);
        m_wndColor[0].SubclassDlgItem(IDC_TOP_LEFT, page);
        m_wndColor[1].SubclassDlgItem(IDC_TOP_RIGHT, page);
        m_wndColor[2].SubclassDlgItem(IDC_BOTTOM_LEFT, page);
        m_wndColor[3].SubclassDlgItem(IDC_BOTTOM_RIGHT, page);
        for (std::size_t i = 0; i < m_wndColor.size(); ++i)
            m_wndColor[i].SetAccessibleText(
                QString::fromUtf8(strings::kColorBoxNames[i]), QString::fromUtf8(strings::kColorBoxDescription));
        break;
    case kPreviewPageId:
        m_wndHtml.CreateFromStatic(IDC_HTML_PLACEHOLDER, page);
        ModifyStyleEx(m_wndHtml.GetWidget(), 0, WS_EX_CLIENTEDGE);
        break;
    case kSourcePageId: m_wndSource.SubclassDlgItem(IDC_SOURCE_EDIT, page); break;
    default: break;
    }
    return true;
}

void CMyView::OnDestroyPage(int, UINT id)
{
    if (id == kEditPageId) {
        m_wndEdit.UnsubclassWindow();
        for (CColorBox& box : m_wndColor)
            box.UnsubclassWindow();
    } else if (id == kSourcePageId) {
        m_wndSource.UnsubclassWindow();
    }
}

void CMyView::OnDeactivatePage(int, UINT id)
{
    if (id == kEditPageId)
        WritePreview();
}

void CMyView::OnActivatePage(int, UINT id)
{
    // Both tabs read the page only once it is complete.
    if (id == kPreviewPageId) {
        m_writer.WhenWritten([this] { ShowPreview(false); });
    } else if (id == kSourcePageId) {
        m_writer.WhenWritten([this] { LoadSourceFromPreviewFile(); });
    }
}

void CMyView::ShowPreview(bool reload)
{
    struct stat st;
    const bool tooLarge = m_pageTooLarge
        || (::stat(m_previewPath.c_str(), &st) == 0 && std::uint64_t(st.st_size) > m_limits.browserPage);
    if (tooLarge) {
        m_wndHtml.ShowMessagePage(QString::fromUtf8(strings::kPageTooLarge));
    } else if (reload && !m_previewShowsMessage) {
        m_wndHtml.ExecWB(OLECMDID_REFRESH, OLECMDEXECOPT_DODEFAULT);
    } else {
        // The bare path: the control serves it as the page it is.
        m_wndHtml.Navigate(m_previewPath.c_str());
    }
    m_previewShowsMessage = tooLarge;
}

void CMyView::LoadSourceFromPreviewFile()
{
    if (m_pageTooLarge) {
        m_wndSource.SetWindowText(Cp932FromUtf8(strings::kPageTooLarge));
        return;
    }
    // Missing or unreadable: the source keeps what it showed.
    if (m_previewPath.empty())
        return;
    try {
        m_wndSource.LoadFile(m_previewPath, m_pageLines);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory();
    }
}

int CMyView::GetMaxLineLength()
{
    int longest = 0;
    const int n = m_wndEdit.GetLineCount();
    for (int i = 0; i < n; ++i)
        longest = std::max(longest, m_wndEdit.LineLength(m_wndEdit.LineIndex(i)));
    return longest;
}

std::string CMyView::GetLineText(int line)
{
    const int length = m_wndEdit.LineLength(m_wndEdit.LineIndex(line));
    if (length <= 0)
        return {};
    std::string text = m_wndEdit.GetLine(line);
    if (text.size() > std::size_t(length))
        text.resize(std::size_t(length));
    return text;
}

std::vector<std::string> CMyView::GetLines()
{
    const int n = m_wndEdit.GetLineCount();
    if (GetMaxLineLength() <= 0)
        return {};
    std::vector<std::string> lines;
    lines.reserve(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        lines.push_back(GetLineText(i));
    return lines;
}

std::array<COLORREF, 4> CMyView::GetCornerColors() const
{
    std::array<COLORREF, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = m_wndColor[i].GetColor();
    return corners;
}

std::string CMyView::GenerateTags()
{
    const std::vector<std::string> lines = GetLines();
    if (lines.empty())
        return {};
    return BuildTagsText(lines, GetCornerColors());
}

void CMyView::WritePreview()
{
    if (m_previewPath.empty())
        return;
    CPreviewWriter::Job job;
    try {
        // The edit's text as it holds it, copied at once; its lines are
        // made from it where the page is made, as GenerateTags makes them.
        if (QPlainTextEdit* edit = m_wndEdit.GetWidget())
            job.text = edit->document()->toRawText();
    } catch (const std::bad_alloc&) {
        // The page written before stays; the text and the document too.
        ShowOutOfMemory();
        return;
    }
    job.path = m_previewPath;
    job.background = m_clrBg;
    job.font = m_fontHtml.GetLogFont();
    job.corners = GetCornerColors();
    job.logPixelsY = GetScreenLogPixelsY();
    job.maxTagsBytes = m_limits.pageTags;
    // The source's pages of the old page are not needed while a new one is made.
    m_wndSource.ReleaseMemory();
    if (const auto outcome = m_writer.Write(std::move(job)))
        OnPreviewWritten(*outcome, true);
    else
        ShowBusy(true);
}

void CMyView::OnPreviewWritten(const CPreviewWriter::Outcome& outcome, bool idle)
{
    m_pageTooLarge = outcome.tooLarge;
    m_pageLines = outcome.lines;
    if (idle)
        ShowBusy(false);
    ReportPreviewFailure(outcome.result);
}

void CMyView::ReportPreviewFailure(const PreviewWriteResult& result)
{
    if (result.status == PreviewWriteResult::Status::Failed && result.error == ENOMEM) {
        ShowOutOfMemory();
        return;
    }
    if (result.status == PreviewWriteResult::Status::Failed)
        ShowMessage(QString::fromStdString(FileErrorMessage(CFileException::ErrnoToCause(result.error), m_previewPath)),
            MsgIcon::Exclamation);
}

void CMyView::ShowBusy(bool busy)
{
    if (!busy) {
        if (m_busy)
            m_busy->hide();
        return;
    }
    if (!m_busy) {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(new QLabel(QString::fromUtf8(strings::kWritingPreview), frame));
        auto* bar = new QProgressBar(frame);
        bar->setRange(0, 0);
        layout->addWidget(bar);
        m_busy = frame;
    }
    m_busy->adjustSize();
    m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
    m_busy->raise();
    m_busy->show();
}

void CMyView::ResetForNewDocument()
{
    SetActivePage(kEditTab);
    m_wndEdit.SetWindowText("");
}

void CMyView::Serialize(CArchive& ar)
{
    ProjectRecord record;
    if (ar.IsStoring()) {
        for (std::size_t i = 0; i < m_wndColor.size(); ++i)
            m_clrCorners[i] = m_wndColor[i].GetColor();
        record.corners = m_clrCorners;
        record.text = m_wndEdit.GetWindowText();
        record.font = m_fontHtml.GetLogFont();
        record.background = m_clrBg;
        WriteProject(record, ar.GetStream());
        return;
    }

    // Read into a record of its own: a file that ends early changes nothing.
    switch (ReadProject(ar.GetStream(), record)) {
    case ReadOutcome::WrongMagic:
        ShowMessage(QString::fromUtf8(kMsgWrongMagic), MsgIcon::Error);
        throw CWrongFileKindException();
    case ReadOutcome::DataEnded: throw CArchiveException(CArchiveException::endOfFile, ar.GetFileName());
    case ReadOutcome::Read: break;
    }
    if (CEdit::LongestLine(record.text) > std::size_t(m_limits.editLine)) {
        // Refused whole before anything is taken from it.
        ShowMessage(QString::fromUtf8(strings::kProjectLineTooLong).arg(m_limits.editLine), MsgIcon::Exclamation);
        throw CWrongFileKindException();
    }
    // The text first: a load cancelled while it is set has changed nothing else.
    if (!SetLoadedText(record.text))
        throw CUserException();
    m_clrCorners = record.corners;
    m_clrBg = record.background;
    m_fontHtml.DeleteObject();
    if (!m_fontHtml.CreateFontIndirect(record.font))
        m_fontHtml.CreatePointFont(
            settings::kDefaultPreviewFontTenths, QString::fromUtf8(settings::kDefaultPreviewFontFaceUtf8));
    for (std::size_t i = 0; i < m_wndColor.size(); ++i)
        m_wndColor[i].SetColor(m_clrCorners[i]);
}

bool CMyView::SetLoadedText(std::string_view cp932)
{
    CPrompts* prompts = Prompts();
    if (cp932.size() <= m_limits.loadPiece || !prompts) {
        m_wndEdit.SetWindowText(cp932);
        return true;
    }
    // A text this large costs the edit a pass over every line whenever its
    // width changes, so the window is shown (and the edit sized) first.
    if (auto* frame = qobject_cast<CFrameWnd*>(window()))
        frame->ShowBeforeLongWork();
    const std::unique_ptr<CProgress> progress = prompts->BeginProgress(
        window(), QString::fromUtf8(strings::kLoadingProject), QString::fromUtf8(strings::kAppTitle));
    return m_wndEdit.SetWindowText(cp932, *progress, m_limits.loadPiece);
}

bool CMyView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == unsigned(IDC_TEXT_EDIT) && HIWORD(wParam) == EN_CHANGE) {
        if (CDocument* doc = GetDocument())
            doc->SetModifiedFlag(true);
        return true;
    }
    if (LOWORD(wParam) == unsigned(IDC_TEXT_EDIT) && HIWORD(wParam) == EN_MAXTEXT) {
        ShowMessage(QString::fromUtf8(strings::kLineTooLong).arg(m_limits.editLine), MsgIcon::Exclamation);
        return true;
    }
    return CTabView::OnCommand(wParam, lParam);
}

void CMyView::resizeEvent(QResizeEvent* event)
{
    CTabView::resizeEvent(event);
    LayoutControls();
}

void CMyView::LayoutControls()
{
    const QRect area = AdjustRect(rect());
    const int w = area.width();
    const int h = area.height();
    const int s = m_nBoxSize;
    auto place = [](QWidget* control, int x, int y, int cx, int cy) {
        control->setGeometry(x, y, std::max(cx, 0), std::max(cy, 0));
    };

    if (GetPage(kEditTab) && m_wndEdit.GetWidget()) {
        place(m_wndEdit.GetWidget(), s + 2, 0, w - 2 * s - 4, h);
        const int corners[4][2] = {{0, 0}, {w - s, 0}, {0, h - s}, {w - s, h - s}};
        for (std::size_t i = 0; i < m_wndColor.size(); ++i)
            if (QWidget* box = m_wndColor[i].GetWidget())
                place(box, corners[i][0], corners[i][1], s, s);
    }
    if (GetPage(kPreviewTab) && m_wndHtml.GetWidget())
        place(m_wndHtml.GetWidget(), 0, 0, w, h);
    if (GetPage(kSourceTab) && m_wndSource.GetWidget())
        m_wndSource.SetGeometry(QRect(0, 0, std::max(w, 0), std::max(h, 0)));
    if (m_busy)
        m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
}

void CMyView::SetSizeLimits(const SizeLimits& limits)
{
    m_limits = limits;
    m_wndEdit.SetLineLimit(m_limits.editLine);
}

void CMyView::ShowOutOfMemory() { ShowMessage(QString::fromUtf8(strings::kOutOfMemory), MsgIcon::Exclamation); }

void CMyView::ShowMessage(const QString& text, MsgIcon icon)
{
    CPrompts* prompts = GetPrompts();
    if (!prompts && GetDocument())
        prompts = GetDocument()->GetPrompts();
    if (prompts)
        prompts->MessageBox(window(), text, QString::fromUtf8(strings::kAppTitle), icon, MsgButtons::Ok);
}

void CMyView::ApplyEditorFont()
{
    m_wndEdit.SetFont(m_fontEdit);
    m_wndEdit.SetTabStops(kTabStopUnits);
    m_wndSource.SetFont(m_fontEdit);
    m_wndSource.SetTabStops(kTabStopUnits);
}
