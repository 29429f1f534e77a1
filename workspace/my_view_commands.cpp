/*
 * Handles the view's file, edit and preview commands. BuildCommandMap ties each command ID to a
 * handler and, for nearly all of them, to an update rule that enables or greys it. Handlers and
 * rules both go by the active tab: the edit tab works on the text edit, the preview tab on the
 * browser control and the source tab on the source edit. Changes of preview font or background are
 * kept in the view, mark the document modified and end in RefreshPreview, which rewrites the page
 * and shows it once the writer is idle.
 */
#include "core_gradient/tags_text.h"
#include "core_text/code_page.h"
#include "framework/document.h"
#include "resources/command_ids.h"
#include "resources/strings.h"
#include "workspace/clipboard_text.h"
#include "workspace/my_view.h"

#include <new>

namespace {

// Works for both edit types, as it needs only SetSel and ScrollCaret. An end of -1 stands for the
// end of the text, so (0, -1) selects everything whatever its length.
template <class Edit>
void SelectAllAndScroll(Edit& edit)
{
    edit.SetSel(0, -1);
    edit.ScrollCaret();
}

} // namespace

CCommandMap CMyView::BuildCommandMap()
{
    CCommandMap map;
    // The closures keep a raw pointer to this view, so the map must not be used after the view is
    // gone. A null rule registers no update handler at all.
    auto on = [&map, this](int id, void (CMyView::*handler)(), void (CMyView::*rule)(CCmdUI&)) {
        map.OnCommand(UINT(id), [this, handler](UINT) { (this->*handler)(); });
        if (rule)
            map.OnUpdate(UINT(id), [this, rule](CCmdUI& ui) { (this->*rule)(ui); });
    };
    on(ID_FILE_COPY_TAGS, &CMyView::OnFileCopyTags, &CMyView::OnUpdateFileCopyTags);
    on(ID_EDIT_UNDO, &CMyView::OnEditUndo, &CMyView::OnUpdateEditUndo);
    on(ID_EDIT_CUT, &CMyView::OnEditCut, &CMyView::OnUpdateEditCutOrClear);
    on(ID_EDIT_COPY, &CMyView::OnEditCopy, &CMyView::OnUpdateEditCopy);
    on(ID_EDIT_PASTE, &CMyView::OnEditPaste, &CMyView::OnUpdateEditPaste);
    on(ID_EDIT_CLEAR, &CMyView::OnEditClear, &CMyView::OnUpdateEditCutOrClear);
    on(ID_EDIT_SELECT_ALL, &CMyView::OnEditSelectAll, &CMyView::OnUpdateEditSelectAll);
    on(ID_EDIT_FONT, &CMyView::OnEditFont, nullptr);
    on(ID_HTML_FONT, &CMyView::OnHtmlFont, &CMyView::OnUpdateHtmlFontOrBgColor);
    on(ID_HTML_BGCOLOR, &CMyView::OnHtmlBgColor, &CMyView::OnUpdateHtmlFontOrBgColor);
    on(ID_HTML_REFRESH, &CMyView::OnHtmlRefresh, &CMyView::OnUpdateHtmlRefresh);
    return map;
}

// The view's own prompts win over the document's. The result is null when neither exists, and
// callers then drop the command without a message.
CPrompts* CMyView::Prompts() const
{
    if (CPrompts* prompts = GetPrompts())
        return prompts;
    return GetDocument() ? GetDocument()->GetPrompts() : nullptr;
}

bool CMyView::BrowserEnables(int cmdID) const
{
    // A status the browser cannot give has no enabled bit: disabled.
    return (m_htmlCtrl.QueryStatusWB(cmdID) & OLECMDF_ENABLED) != 0;
}

void CMyView::OnFileCopyTags()
{
    try {
        const std::vector<std::string> lines = GetLines();
        // Made in UTF-8 straight into one buffer of its final size, which
        // both formats share: the tags are written once and never copied.
        QByteArray utf8;
        if (const Cp932Utf8Chars* chars = Cp932Utf8Chars::Get()) {
            const std::size_t size = Utf8TagsTextSize(lines, *chars);
            // Measured before anything is allocated, so an oversized text returns here with the
            // clipboard untouched.
            if (size > m_limits.clipboardTags) {
                ShowMessage(QString::fromUtf8(strings::kTagsTooLarge), MsgIcon::Exclamation);
                return;
            }
            utf8 = QByteArray(qsizetype(size), Qt::Uninitialized);
            // The buffer starts uninitialized, so a count other than the measured size means its
            // contents cannot be used. Clearing it sends the work to the conversion below.
            if (WriteUtf8TagsText(lines, GetCornerColors(), *chars, utf8.data(), size) != size)
                utf8.clear();
        }
        // No lines also give an empty buffer, and that is a valid result; only an empty buffer
        // with lines present needs the fallback. The limit is checked again here because this path
        // measures with TagsTextSize, on the text before its conversion to UTF-8.
        if (utf8.isEmpty() && !lines.empty()) {
            // Without the characters' table: the tags converted as a whole.
            if (TagsTextSize(lines) > m_limits.clipboardTags) {
                ShowMessage(QString::fromUtf8(strings::kTagsTooLarge), MsgIcon::Exclamation);
                return;
            }
            utf8 = QByteArray::fromStdString(Utf8FromCp932(BuildTagsText(lines, GetCornerColors())));
        }
        // A rich-text editor takes the fragment and shows the colours; a
        // plain one takes the same characters as text.
        SetClipboardUtf8(utf8, true);
    } catch (const std::bad_alloc&) {
        // The clipboard keeps what it held.
        ShowOutOfMemory();
    }
}

void CMyView::OnUpdateFileCopyTags(CCmdUI& ui) { ui.Enable(!m_textEdit.IsEmpty()); }

void CMyView::OnEditUndo()
{
    if (GetActiveIndex() == kEditTab)
        m_textEdit.Undo();
}

void CMyView::OnUpdateEditUndo(CCmdUI& ui) { ui.Enable(GetActiveIndex() == kEditTab && m_textEdit.CanUndo()); }

void CMyView::OnEditCut()
{
    if (GetActiveIndex() == kEditTab)
        m_textEdit.Cut();
}

void CMyView::OnEditClear()
{
    if (GetActiveIndex() == kEditTab)
        m_textEdit.Clear();
}

// Cut and clear share this rule, since both need a selection in the editable tab.
void CMyView::OnUpdateEditCutOrClear(CCmdUI& ui)
{
    ui.Enable(GetActiveIndex() == kEditTab && m_textEdit.HasSelection());
}

void CMyView::OnEditCopy()
{
    switch (GetActiveIndex()) {
    case kEditTab: m_textEdit.Copy(); break;
    case kPreviewTab: m_htmlCtrl.ExecWB(OLECMDID_COPY, OLECMDEXECOPT_DODEFAULT); break;
    case kSourceTab: m_sourceEdit.Copy(); break;
    default: break;
    }
}

void CMyView::OnUpdateEditCopy(CCmdUI& ui)
{
    switch (GetActiveIndex()) {
    case kEditTab: ui.Enable(m_textEdit.HasSelection()); break;
    // The browser is asked for its state each time, because its selection is not held in this
    // class.
    case kPreviewTab: ui.Enable(BrowserEnables(OLECMDID_COPY)); break;
    case kSourceTab: ui.Enable(m_sourceEdit.HasSelection()); break;
    default: ui.Enable(false); break;
    }
}

void CMyView::OnEditPaste()
{
    if (GetActiveIndex() == kEditTab)
        m_textEdit.Paste();
}

void CMyView::OnUpdateEditPaste(CCmdUI& ui) { ui.Enable(GetActiveIndex() == kEditTab && ClipboardHasText()); }

void CMyView::OnEditSelectAll()
{
    switch (GetActiveIndex()) {
    case kEditTab: SelectAllAndScroll(m_textEdit); break;
    case kPreviewTab: m_htmlCtrl.ExecWB(OLECMDID_SELECTALL, OLECMDEXECOPT_DODEFAULT); break;
    case kSourceTab: SelectAllAndScroll(m_sourceEdit); break;
    default: break;
    }
}

void CMyView::OnUpdateEditSelectAll(CCmdUI& ui)
{
    switch (GetActiveIndex()) {
    case kEditTab: ui.Enable(!m_textEdit.IsEmpty()); break;
    case kPreviewTab: ui.Enable(BrowserEnables(OLECMDID_SELECTALL)); break;
    case kSourceTab: ui.Enable(!m_sourceEdit.IsEmpty()); break;
    default: ui.Enable(false); break;
    }
}

// Offers the current font as the starting choice and returns true only when font was replaced. On
// false, whether from missing prompts, a cancelled dialog or an unusable record, font is unchanged
// and callers skip their follow-up work.
bool CMyView::ChooseNewFont(CFont& font)
{
    CPrompts* prompts = Prompts();
    if (!prompts)
        return false;
    const std::optional<LOGFONT> chosen = prompts->ChooseFont(window(), font.GetLogFont());
    // A record no font can be made from keeps the font that works.
    if (!chosen || !CFont::IsUsableLogFont(*chosen))
        return false;
    // The old font is released only after the new record has passed its check, so no early return
    // above can leave the view without a font.
    font.DeleteObject();
    font.CreateFontIndirect(*chosen);
    return true;
}

void CMyView::OnEditFont()
{
    if (ChooseNewFont(m_editorFont))
        ApplyEditorFont();
}

// The preview font marks the document modified, whereas the editor font in OnEditFont does not.
void CMyView::OnHtmlFont()
{
    if (!ChooseNewFont(m_previewFont))
        return;
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag(true);
    RefreshPreview();
}

void CMyView::OnHtmlBgColor()
{
    CPrompts* prompts = Prompts();
    if (!prompts)
        return;
    const std::optional<COLORREF> chosen = prompts->ChooseColor(window(), m_bgColor);
    // Picking the colour already in use counts as no change, so the document is not marked
    // modified and the page is not rewritten.
    if (!chosen || *chosen == m_bgColor)
        return;
    m_bgColor = *chosen;
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag(true);
    RefreshPreview();
}

void CMyView::OnUpdateHtmlFontOrBgColor(CCmdUI& ui)
{
    // On the edit tab the choice is only stored, because RefreshPreview does nothing unless the
    // preview is active.
    const int tab = GetActiveIndex();
    ui.Enable(tab == kEditTab || tab == kPreviewTab);
}

void CMyView::OnHtmlRefresh() { RefreshPreview(); }

void CMyView::OnUpdateHtmlRefresh(CCmdUI& ui)
{
    ui.Enable(GetActiveIndex() == kPreviewTab && BrowserEnables(OLECMDID_REFRESH));
}

void CMyView::RefreshPreview()
{
    if (GetActiveIndex() != kPreviewTab)
        return;
    WritePreview();
    // ShowPreview must not read a page that is half written. With no write running the action runs
    // at once, inside this call; otherwise it waits for the last page asked for, and is dropped if
    // the writer is told to finish first.
    m_writer.WhenWritten([this] { ShowPreview(true); });
}
