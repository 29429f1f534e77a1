#include "workspace/my_view.h"

#include "core_base/byte_stream.h"
#include "core_project/project_codec.h"
#include "core_project/settings_keys.h"
#include "core_base/settings_store.h"
#include "core_base/archive.h"
#include "framework/document.h"
#include "core_base/file_exception.h"
#include "framework/screen_dpi.h"
#include "framework/window_styles.h"
#include "core_gradient/preview_page.h"
#include "core_gradient/tags_text.h"
#include "resources/dialog_templates.h"
#include "resources/strings.h"
#include "workspace/tab_page.h"

#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTabBar>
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
    : CTabView(parent)
    , m_settings(settings)
    , m_previewPath(TempPreviewPath(exePath).value_or(std::string()))
{
    ModifyStyle(this, 0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    OnCreate();
}

CMyView::~CMyView()
{
    OnDestroy();
}

void CMyView::OnCreate()
{
    if (m_fontTab.CreatePointFont(kTabFontTenths, QString::fromUtf8(kTabFontFace)))
        GetTabCtrl()->setFont(m_fontTab.GetQFont());

    AddPage(QString::fromUtf8("編集"), kEditPageId, IDD_EDIT_PAGE);
    AddPage(QString::fromUtf8("プレビュー"), kPreviewPageId, IDD_PREVIEW_PAGE);
    AddPage(QString::fromUtf8("ソース"), kSourcePageId, IDD_SOURCE_PAGE);

    const auto editorFont = settings::ReadFont(m_settings, settings::kSectionSettings);
    if (!editorFont || !m_fontEdit.CreateFontIndirect(*editorFont))
        m_fontEdit.CreatePointFont(settings::kDefaultEditorFontTenths,
            QString::fromUtf8(settings::kDefaultEditorFontFace));

    ApplyEditorFont();

    m_clrCorners = settings::ReadCornerColors(m_settings).value_or(std::array<COLORREF, 4>{});

    const auto previewFont = settings::ReadFont(m_settings, settings::kSectionHtml);
    if (!previewFont || !m_fontHtml.CreateFontIndirect(*previewFont))
        m_fontHtml.CreatePointFont(settings::kDefaultPreviewFontTenths,
            QString::fromUtf8(settings::kDefaultPreviewFontFaceUtf8));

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

    struct stat st;
    if (!m_previewPath.empty() && ::lstat(m_previewPath.c_str(), &st) == 0
        && ::unlink(m_previewPath.c_str()) != 0) {
        const int err = errno;
        ShowMessage(QString::fromStdString(
                        FileErrorMessage(CFileException::ErrnoToCause(err), m_previewPath)),
            MsgIcon::Error);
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
        m_wndColor[0].SubclassDlgItem(IDC_TOP_LEFT, page);
        m_wndColor[1].SubclassDlgItem(IDC_TOP_RIGHT, page);
        m_wndColor[2].SubclassDlgItem(IDC_BOTTOM_LEFT, page);
        m_wndColor[3].SubclassDlgItem(IDC_BOTTOM_RIGHT, page);
        break;
    case kPreviewPageId:
        m_wndHtml.CreateFromStatic(IDC_HTML_PLACEHOLDER, page);
        ModifyStyleEx(m_wndHtml.GetWidget(), 0, WS_EX_CLIENTEDGE);
        break;
    case kSourcePageId:
        m_wndSource.SubclassDlgItem(IDC_SOURCE_EDIT, page);
        break;
    default:
        break;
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
    if (id == kPreviewPageId) {
        // The bare path: the control serves it as the page it is.
        m_wndHtml.Navigate(m_previewPath.c_str());
    } else if (id == kSourcePageId) {
        LoadSourceFromPreviewFile();
    }
}

void CMyView::LoadSourceFromPreviewFile()
{
    if (m_previewPath.empty())
        return;
    std::string text;
    try {
        FileReadStream file(m_previewPath, true);
        text.resize(std::size_t(file.Size().value_or(0)));
        text.resize(file.Read(text.data(), text.size()));
        m_wndSource.SetWindowText(text);
    } catch (const StreamError&) {
        // Missing or unreadable: the source keeps what it showed.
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

std::string CMyView::GenerateTags()
{
    const int n = m_wndEdit.GetLineCount();
    if (GetMaxLineLength() <= 0)
        return {};
    std::vector<std::string> lines;
    lines.reserve(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        lines.push_back(GetLineText(i));
    std::array<COLORREF, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = m_wndColor[i].GetColor();
    return BuildTagsText(lines, corners);
}

void CMyView::WritePreview()
{
    if (m_previewPath.empty())
        return;
    PreviewWriteResult result;
    try {
        result = WritePreviewFile(
            m_previewPath, m_clrBg, m_fontHtml.GetLogFont(), GenerateTags(), GetScreenLogPixelsY());
    } catch (const std::bad_alloc&) {
        // The page written before stays; the text and the document too.
        ShowOutOfMemory();
        return;
    }
    if (result.status == PreviewWriteResult::Status::Failed)
        ShowMessage(QString::fromStdString(FileErrorMessage(
                        CFileException::ErrnoToCause(result.error), m_previewPath)),
            MsgIcon::Exclamation);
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
        return;
    case ReadOutcome::DataEnded:
        throw CArchiveException(CArchiveException::endOfFile, ar.GetFileName());
    case ReadOutcome::Read:
        break;
    }
    m_clrCorners = record.corners;
    m_clrBg = record.background;
    m_wndEdit.SetWindowText(record.text);
    m_fontHtml.DeleteObject();
    if (!m_fontHtml.CreateFontIndirect(record.font))
        m_fontHtml.CreatePointFont(settings::kDefaultPreviewFontTenths,
            QString::fromUtf8(settings::kDefaultPreviewFontFaceUtf8));
    for (std::size_t i = 0; i < m_wndColor.size(); ++i)
        m_wndColor[i].SetColor(m_clrCorners[i]);
}

bool CMyView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == unsigned(IDC_TEXT_EDIT) && HIWORD(wParam) == EN_CHANGE) {
        if (CDocument* doc = GetDocument())
            doc->SetModifiedFlag(true);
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
        place(m_wndSource.GetWidget(), 0, 0, w, h);
}

void CMyView::ShowOutOfMemory()
{
    ShowMessage(QString::fromUtf8(strings::kOutOfMemory), MsgIcon::Exclamation);
}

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
    for (CEdit* edit : {&m_wndEdit, &m_wndSource}) {
        edit->SetFont(m_fontEdit);
        edit->SetTabStops(kTabStopUnits);
    }
}
