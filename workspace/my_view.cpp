/*
 * Builds the three tabs and moves data between the text edit, the corner colour boxes, the preview
 * file and the project archive. Leaving the edit tab copies text, colours and font into a job for
 * the page writer; entering the preview or source tab queues a callback that reads the finished
 * file. Each outcome comes back through OnPreviewWritten, which keeps the too-large flag and the
 * line index for those callbacks. Settings are read in OnCreate and written in OnDestroy, which
 * needs the controls still attached. A project is read and checked whole before any of the view's
 * state changes.
 */
#include "workspace/my_view.h"

#include "core_base/byte_stream.h"
#include "core_desktop/settings_keys.h"
#include "core_gradient/page.h"
#include "core_gradient/tags_text.h"
#include "core_os/file_errors.h"
#include "core_os/settings_store.h"
#include "core_project/project_codec.h"
#include "core_text/code_page.h"
#include "framework/archive.h"
#include "framework/document.h"
#include "framework/frame_wnd.h"
#include "framework/notice_label.h"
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
// In tenths of a point: 90 is a 9 point font.
constexpr int kTabFontTenths = 90;
constexpr int kTabStopUnits = 16;
constexpr char kMsgWrongMagic[] = "ファイル形式が違います。";

} // namespace

// The claim is declared before m_previewPath in the class, so it is already built when its path is
// copied here. Swapping the two members would read an unbuilt claim.
CMyView::CMyView(CSettingsStore& settings, const std::string& exePath, QWidget* parent)
    : CTabView(parent), m_settings(settings), m_previewClaim(exePath), m_previewPath(m_previewClaim.Path())
{
    // This covers jobs that end in the background; an outcome that Write returns directly is
    // passed on by WritePreview itself.
    connect(&m_writer, &PreviewWriter::Finished, this,
        [this](const PreviewWriter::Outcome& outcome, bool idle) { OnPreviewWritten(outcome, idle); });
    // Qt clips every widget to its parent and paints siblings in order, so
    // neither the view nor its pages need clipping styles.
    OnCreate();
}

// The clean-up cannot wait for the base destructor: by then the edits, fonts and writer are gone
// and this class's overrides are no longer reached.
CMyView::~CMyView() { OnDestroy(); }

void CMyView::OnCreate()
{
    if (m_tabFont.CreatePointFont(kTabFontTenths, QString::fromUtf8(kTabFontFace)))
        GetTabCtrl()->setFont(m_tabFont.GetQFont());

    // The order of these three calls must match kEditTab, kPreviewTab and kSourceTab (0, 1, 2),
    // because pages are later fetched by those indices.
    AddPage(QString::fromUtf8("編集"), kEditPageId, IDD_EDIT_PAGE);
    AddPage(QString::fromUtf8("プレビュー"), kPreviewPageId, IDD_PREVIEW_PAGE);
    AddPage(QString::fromUtf8("ソース"), kSourcePageId, IDD_SOURCE_PAGE);

    // A missing setting and a stored font that cannot be created both end in the default font, so
    // the edits never depend on what the settings hold.
    const auto editorFont = settings::ReadFont(m_settings, settings::kSectionSettings);
    if (!editorFont || !m_editorFont.CreateFontIndirect(*editorFont))
        m_editorFont.CreatePointFont(
            settings::kDefaultEditorFontTenths, QString::fromUtf8(settings::kDefaultEditorFontFace));

    ApplyEditorFont();

    // Without stored colours all four corners start at 0, which is black as a COLORREF.
    m_cornerColors = settings::ReadCornerColors(m_settings).value_or(std::array<COLORREF, 4>{});

    const auto previewFont = settings::ReadFont(m_settings, settings::kSectionHtml);
    if (!previewFont || !m_previewFont.CreateFontIndirect(*previewFont))
        m_previewFont.CreatePointFont(
            settings::kDefaultPreviewFontTenths, QString::fromUtf8(settings::kDefaultPreviewFontFaceUtf8));

    m_bgColor = settings::ReadBgColor(m_settings);

    for (std::size_t i = 0; i < m_colorBoxes.size(); ++i)
        m_colorBoxes[i].SetColor(m_cornerColors[i]);
}

void CMyView::OnDestroy()
{
    if (m_destroyed)
        return;
    // Set before the work rather than after it, so that a second call, from the destructor or from
    // something the steps below set off, returns at once.
    m_destroyed = true;

    settings::WriteFont(m_settings, settings::kSectionSettings, m_editorFont.GetLogFont());
    settings::WriteFont(m_settings, settings::kSectionHtml, m_previewFont.GetLogFont());
    // The boxes hold the current colours, while m_cornerColors dates from the last start, load or
    // save. They are read here, before the pages and their boxes go.
    for (std::size_t i = 0; i < m_colorBoxes.size(); ++i)
        m_cornerColors[i] = m_colorBoxes[i].GetColor();
    settings::WriteCornerColors(m_settings, m_cornerColors);
    settings::WriteBgColor(m_settings, m_bgColor);

    // No page may be half way to the file while it is deleted.
    m_writer.Finish();
    ShowBusy(false);
    // Only the page this copy put there goes; anything else at the path
    // is not the program's to delete.
    if (const int err = m_previewClaim.RemoveOwnFile())
        ShowMessage(QString::fromStdString(FileErrorMessage(FileErrorCauseOf(err), m_previewPath)), MsgIcon::Error);

    DestroyPages();
}

bool CMyView::OnInitPage(int index, UINT id)
{
    QWidget* page = GetPage(index);
    switch (id) {
    case kEditPageId:
        m_textEdit.SubclassDlgItem(IDC_TEXT_EDIT, page);
        // Gives the newly attached edit the limit in force; SetSizeLimits passes on later changes.
        m_textEdit.SetLineLimit(m_limits.editLine);
        // Over the text's own area, clear of the scroll bars.
        m_lineNotice = new NoticeLabel(m_textEdit.GetWidget()->viewport());
        // The template's edit is no tab stop; the keyboard must reach it
        // from the tabs all the same.
        m_textEdit.GetWidget()->setFocusPolicy(Qt::StrongFocus);
        // This index order is shared by the stored colours, the page job, the project record and
        // the rectangles in LayoutControls. Changing it here alone would swap corners in all of
        // them.
        m_colorBoxes[0].SubclassDlgItem(IDC_TOP_LEFT, page);
        m_colorBoxes[1].SubclassDlgItem(IDC_TOP_RIGHT, page);
        m_colorBoxes[2].SubclassDlgItem(IDC_BOTTOM_LEFT, page);
        m_colorBoxes[3].SubclassDlgItem(IDC_BOTTOM_RIGHT, page);
        for (std::size_t i = 0; i < m_colorBoxes.size(); ++i)
            m_colorBoxes[i].SetAccessibleText(
                QString::fromUtf8(strings::kColorBoxNames[i]), QString::fromUtf8(strings::kColorBoxDescription));
        break;
    case kPreviewPageId:
        m_htmlCtrl.CreateFromStatic(IDC_HTML_PLACEHOLDER, page);
        ModifyStyleEx(m_htmlCtrl.GetWidget(), 0, WS_EX_CLIENTEDGE);
        break;
    case kSourcePageId:
        m_sourceEdit.SubclassDlgItem(IDC_SOURCE_EDIT, page);
        if (QWidget* source = m_sourceEdit.GetWidget())
            source->setFocusPolicy(Qt::StrongFocus);
        break;
    default: break;
    }
    return true;
}

// Detaches the member objects, which outlive the page's widgets. The preview page needs no step
// here, since the browser's window is a child of the page and goes with it.
void CMyView::OnDestroyPage(int, UINT id)
{
    if (id == kEditPageId) {
        m_textEdit.UnsubclassWindow();
        for (CColorBox& box : m_colorBoxes)
            box.UnsubclassWindow();
    } else if (id == kSourcePageId) {
        m_sourceEdit.UnsubclassWindow();
    }
}

// Only leaving the edit tab makes a new page; going between preview and source reuses the last
// one. This must run before the other tab's OnActivatePage, so that its WhenWritten waits for this
// job instead of reading the page before it.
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
        // The click on the tab leaves the focus on the tabs; the source text
        // is what the keys are for (the file view takes it through its proxy).
        if (QWidget* source = m_sourceEdit.GetWidget())
            source->setFocus(Qt::TabFocusReason);
        m_writer.WhenWritten([this] { LoadSourceFromPreviewFile(); });
    }
}

void CMyView::ShowPreview(bool reload)
{
    struct stat st;
    // Two cases lead to the message: no page was made because the tags passed pageTags, or the
    // file is bigger than the browser may be given. With the default of 32 << 20, a file of
    // 33554432 bytes is still shown and one byte more is not. If stat fails, the size counts as
    // acceptable and the browser is sent to the path anyway.
    const bool tooLarge = m_pageTooLarge
        || (::stat(m_previewPath.c_str(), &st) == 0 && std::uint64_t(st.st_size) > m_limits.browserPage);
    if (tooLarge) {
        m_htmlCtrl.ShowMessagePage(QString::fromUtf8(strings::kPageTooLarge));
    } else if (reload && !m_previewShowsMessage) {
        // Refresh is used only if the last call put the page itself in the browser. After the
        // message, the page is navigated to afresh by the branch below.
        m_htmlCtrl.ExecWB(OLECMDID_REFRESH, OLECMDEXECOPT_DODEFAULT);
    } else {
        // The bare path: the control serves it as the page it is.
        m_htmlCtrl.Navigate(m_previewPath.c_str());
    }
    m_previewShowsMessage = tooLarge;
}

void CMyView::LoadSourceFromPreviewFile()
{
    // No page was made for the current text, so whatever is at the path does not belong to it and
    // must not be shown as its source.
    if (m_pageTooLarge) {
        m_sourceEdit.SetWindowText(Cp932FromUtf8(strings::kPageTooLarge));
        return;
    }
    // Missing or unreadable: the source keeps what it showed.
    if (m_previewPath.empty())
        return;
    try {
        m_sourceEdit.LoadFile(m_previewPath, m_pageLines);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory();
    }
}

int CMyView::GetMaxLineLength()
{
    int longest = 0;
    const int n = m_textEdit.GetLineCount();
    // LineLength takes a character position, not a line number, hence the LineIndex call. Lines of
    // 3, 0 and 7 bytes give 7; an edit without lines gives 0.
    for (int i = 0; i < n; ++i)
        longest = std::max(longest, m_textEdit.LineLength(m_textEdit.LineIndex(i)));
    return longest;
}

std::string CMyView::GetLineText(int line)
{
    const int length = m_textEdit.LineLength(m_textEdit.LineIndex(line));
    if (length <= 0)
        return {};
    std::string text = m_textEdit.GetLine(line);
    // Anything GetLine returns beyond the line's own length is cut off; a shorter result is left
    // as it is.
    if (text.size() > std::size_t(length))
        text.resize(std::size_t(length));
    return text;
}

std::vector<std::string> CMyView::GetLines()
{
    // A text made only of blank lines counts as empty: with three empty lines the longest is 0, no
    // lines are returned and GenerateTags gives an empty string.
    if (GetMaxLineLength() <= 0)
        return {};
    return m_textEdit.GetLines();
}

std::array<COLORREF, 4> CMyView::GetCornerColors() const
{
    std::array<COLORREF, 4> corners;
    // Read from the boxes, because m_cornerColors does not follow a colour picked since the last
    // load or save.
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = m_colorBoxes[i].GetColor();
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
    PreviewWriter::Job job;
    try {
        // The edit's text as it holds it, copied at once; its lines are
        // made from it where the page is made, as the edit gives them.
        if (QPlainTextEdit* edit = m_textEdit.GetWidget())
            job.text = edit->document()->toRawText();
    } catch (const std::bad_alloc&) {
        // The page written before stays; the text and the document too.
        ShowOutOfMemory();
        return;
    }
    // The job carries its own copies of the path, colours, font and limits, so later changes in
    // the view do not reach a page already being made.
    job.path = m_previewPath;
    job.background = m_bgColor;
    job.font = m_previewFont.GetLogFont();
    job.corners = GetCornerColors();
    job.logPixelsY = GetScreenLogPixelsY();
    job.maxTagsBytes = m_limits.pageTags;
    // The one thing handed over by address. It stays valid because OnDestroy finishes the writer
    // before the claim removes its file and is destroyed.
    job.claim = &m_previewClaim;
    // The source's pages of the old page are not needed while a new one is made.
    m_sourceEdit.ReleaseMemory();
    // An outcome returned at once is final, so it is handled as idle. Without one the job is still
    // running, and the busy box stays up until an idle outcome arrives through Finished.
    if (const auto outcome = m_writer.Write(std::move(job)))
        OnPreviewWritten(*outcome, true);
    else
        ShowBusy(true);
}

void CMyView::OnPreviewWritten(const PreviewWriter::Outcome& outcome, bool idle)
{
    m_pageTooLarge = outcome.tooLarge;
    m_pageLines = outcome.lines;
    if (idle)
        ShowBusy(false);
    // Reported last: a message box can let other events run, and by then the flag and the line
    // index already match this outcome.
    ReportPreviewFailure(outcome.result);
}

void CMyView::ReportPreviewFailure(const PreviewWriteResult& result)
{
    // Running out of memory comes back as a failed write with ENOMEM. It gets the out-of-memory
    // message, since a file error naming the path would mislead.
    if (result.status == PreviewWriteResult::Status::Failed && result.error == ENOMEM) {
        ShowOutOfMemory();
        return;
    }
    if (result.status == PreviewWriteResult::Status::Failed)
        ShowMessage(QString::fromStdString(FileErrorMessage(FileErrorCauseOf(result.error), m_previewPath)),
            MsgIcon::Exclamation);
}

void CMyView::ShowBusy(bool busy)
{
    if (!busy) {
        if (m_busy)
            m_busy->hide();
        return;
    }
    // Built on first use as a child of the view, then only hidden and shown again.
    if (!m_busy) {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(new QLabel(QString::fromUtf8(strings::kWritingPreview), frame));
        auto* bar = new QProgressBar(frame);
        // An empty range makes Qt draw a moving bar without a percentage, as the length of the
        // work is not known.
        bar->setRange(0, 0);
        layout->addWidget(bar);
        m_busy = frame;
    }
    // Sized before it is centred, because the position depends on its width and height. In an 800
    // by 600 view, a box of 200 by 60 goes to 300, 270.
    m_busy->adjustSize();
    m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
    m_busy->raise();
    m_busy->show();
}

// Only the tab and the text are reset; the colours and fonts stay as the user left them.
void CMyView::ResetForNewDocument()
{
    SetActivePage(kEditTab);
    m_textEdit.SetWindowText("");
}

void CMyView::Serialize(CArchive& ar)
{
    ProjectRecord record;
    if (ar.IsStoring()) {
        for (std::size_t i = 0; i < m_colorBoxes.size(); ++i)
            m_cornerColors[i] = m_colorBoxes[i].GetColor();
        record.corners = m_cornerColors;
        record.text = m_textEdit.GetWindowText();
        record.font = m_previewFont.GetLogFont();
        record.background = m_bgColor;
        WriteProject(record, ar.GetStream());
        return;
    }

    // Read into a record of its own: a file that ends early changes nothing.
    switch (ReadProject(ar.GetStream(), record)) {
    case ReadOutcome::WrongMagic:
        ShowMessage(QString::fromUtf8(kMsgWrongMagic), MsgIcon::Error);
        throw WrongFileKindException();
    // No message is shown here, unlike the wrong-format case; the exception carries the file name
    // for whoever catches it.
    case ReadOutcome::DataEnded: throw CArchiveException(CArchiveException::endOfFile, ar.GetFileName());
    case ReadOutcome::Read: break;
    }
    // The message's marks are filled in the order limit, line number, length of that line in
    // bytes, so a reworded text must keep that numbering.
    if (const auto line = CEdit::FirstLineLongerThan(record.text, std::size_t(m_limits.editLine))) {
        // Refused whole before anything is taken from it.
        ShowMessage(QString::fromUtf8(strings::kProjectLineTooLong)
                        .arg(m_limits.editLine)
                        .arg(qulonglong(line->number))
                        .arg(qulonglong(line->bytes)),
            MsgIcon::Exclamation);
        throw WrongFileKindException();
    }
    // The text first: a load cancelled while it is set has changed nothing else.
    if (!SetLoadedText(record.text))
        throw CUserException();
    m_cornerColors = record.corners;
    m_bgColor = record.background;
    // The old font is released before the object takes the project's. A font that cannot be
    // created falls back to the default and does not fail the load.
    m_previewFont.DeleteObject();
    if (!m_previewFont.CreateFontIndirect(record.font))
        m_previewFont.CreatePointFont(
            settings::kDefaultPreviewFontTenths, QString::fromUtf8(settings::kDefaultPreviewFontFaceUtf8));
    // The boxes must follow the record: the next save and the next page take their colours from
    // them, not from m_cornerColors.
    for (std::size_t i = 0; i < m_colorBoxes.size(); ++i)
        m_colorBoxes[i].SetColor(m_cornerColors[i]);
}

bool CMyView::SetLoadedText(std::string_view cp932)
{
    CPrompts* prompts = Prompts();
    // A text of at most one piece, or a view with no prompts to show progress on, is set in one go
    // and cannot be cancelled.
    if (cp932.size() <= m_limits.loadPiece || !prompts) {
        m_textEdit.SetWindowText(cp932);
        return true;
    }
    // A text this large costs the edit a pass over every line whenever its
    // width changes, so the window is shown (and the edit sized) first.
    if (auto* frame = qobject_cast<CFrameWnd*>(window()))
        frame->ShowBeforeLongWork();
    const std::unique_ptr<CProgress> progress = prompts->BeginProgress(
        window(), QString::fromUtf8(strings::kLoadingProject), QString::fromUtf8(strings::kAppTitle));
    // False means the user cancelled; Serialize turns that into a CUserException. The progress
    // object lives until this returns.
    return m_textEdit.SetWindowText(cp932, *progress, m_limits.loadPiece);
}

void CMyView::OnControlNotify(int id, ControlNotify code)
{
    if (id == IDC_TEXT_EDIT && code == ControlNotify::Change) {
        if (CDocument* doc = GetDocument())
            doc->SetModifiedFlag(true);
    }
    // A notice, not a message box: a box would take the keys typed next,
    // and the user goes on typing.
    if (id == IDC_TEXT_EDIT && code == ControlNotify::LineTooLong && m_lineNotice)
        m_lineNotice->ShowNotice(QString::fromUtf8(strings::kLineTooLong).arg(m_limits.editLine));
}

void CMyView::resizeEvent(QResizeEvent* event)
{
    CTabView::resizeEvent(event);
    LayoutControls();
}

void CMyView::LayoutControls()
{
    // Only the width and height of the area are used, since the controls are placed in their
    // page's own coordinates.
    const QRect area = AdjustRect(rect());
    const int w = area.width();
    const int h = area.height();
    const int s = kBoxSize;
    auto place = [](QWidget* control, int x, int y, int cx, int cy) {
        // Negative sizes become 0: in an area 60 wide the edit's width would come to 60 - 64 - 4 =
        // -8.
        control->setGeometry(x, y, std::max(cx, 0), std::max(cy, 0));
    };

    // A resize can come before a page or its control exists, so each tab is checked before it is
    // laid out.
    if (GetPage(kEditTab) && m_textEdit.GetWidget()) {
        // Leaves a 2 pixel gap beside the boxes. In an area 400 wide the edit starts at 34 and is
        // 332 wide, ending at 366, and the right-hand boxes start at 368.
        place(m_textEdit.GetWidget(), s + 2, 0, w - 2 * s - 4, h);
        const int corners[4][2] = {{0, 0}, {w - s, 0}, {0, h - s}, {w - s, h - s}};
        for (std::size_t i = 0; i < m_colorBoxes.size(); ++i)
            if (QWidget* box = m_colorBoxes[i].GetWidget())
                place(box, corners[i][0], corners[i][1], s, s);
    }
    if (GetPage(kPreviewTab) && m_htmlCtrl.GetWidget())
        place(m_htmlCtrl.GetWidget(), 0, 0, w, h);
    if (GetPage(kSourceTab) && m_sourceEdit.GetWidget())
        m_sourceEdit.SetGeometry(QRect(0, 0, std::max(w, 0), std::max(h, 0)));
    // Keeps the busy box centred while the view is resized during a write.
    if (m_busy)
        m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
}

void CMyView::SetSizeLimits(const SizeLimits& limits)
{
    m_limits = limits;
    // The edit keeps its own line limit and has to be told. The page and load limits are read from
    // m_limits when needed, so they apply from the next page or load; a job already started keeps
    // its own.
    m_textEdit.SetLineLimit(m_limits.editLine);
}

void CMyView::ShowOutOfMemory() { ShowMessage(QString::fromUtf8(strings::kOutOfMemory), MsgIcon::Exclamation); }

void CMyView::ShowMessage(const QString& text, MsgIcon icon)
{
    CPrompts* prompts = GetPrompts();
    // The view's own prompts come first, then the document's. With neither, the message is dropped
    // and the caller carries on.
    if (!prompts && GetDocument())
        prompts = GetDocument()->GetPrompts();
    if (prompts)
        prompts->MessageBox(window(), text, QString::fromUtf8(strings::kAppTitle), icon, MsgButtons::Ok);
}

void CMyView::ApplyEditorFont()
{
    m_textEdit.SetFont(m_editorFont);
    m_textEdit.SetTabStops(kTabStopUnits);
    m_sourceEdit.SetFont(m_editorFont);
    m_sourceEdit.SetTabStops(kTabStopUnits);
}
