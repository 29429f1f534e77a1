/*
 * Shows the page source in one of two widgets at the same place: a plain edit control, or a view
 * over the file itself for pages that are too large or have too long a line. LoadFile picks the
 * widget, ShowFile swaps visibility and focus, and m_showingFile then decides which of the two
 * answers each query or command. SubclassDlgItem must succeed before a file can be loaded.
 */
#include "workspace/source_edit.h"

#include "core_os/file_stream.h"
#include "framework/text_file_view.h"

#include <QPlainTextEdit>
#include <QRect>

#include <sys/stat.h>

// The page is the view's Qt parent and may have destroyed it already; the QPointer is then null
// and the delete does nothing.
SourceEdit::~SourceEdit() { delete m_view.data(); }

bool SourceEdit::SubclassDlgItem(int id, QWidget* page)
{
    if (!m_edit.SubclassDlgItem(id, page))
        return false;
    QPlainTextEdit* edit = m_edit.GetWidget();
    auto* view = new TextFileView(page);
    view->setGeometry(edit->geometry());
    view->setFont(edit->font());
    view->setFrameShape(edit->frameShape());
    view->hide();
    // The starting state matches ShowFile(false): the view is hidden and focus given to it goes to
    // the edit.
    view->setFocusProxy(edit);
    m_view = view;
    m_showingFile = false;
    return true;
}

QPlainTextEdit* SourceEdit::UnsubclassWindow()
{
    // The edit is made visible and loses its focus proxy before the view it may point to is
    // deleted.
    ShowFile(false);
    delete m_view.data();
    return m_edit.UnsubclassWindow();
}

void SourceEdit::ShowFile(bool file)
{
    QPlainTextEdit* edit = m_edit.GetWidget();
    if (!edit || !m_view || file == m_showingFile)
        return;
    // Read before either widget is hidden, because hiding a focused widget takes its focus away.
    const bool focused = edit->hasFocus() || m_view->hasFocus();
    m_showingFile = file;
    // Focus given to either (the tab view restores the one it saved) goes
    // to the one that shows the page; one proxy is cleared before the other
    // is set, so they never point at each other.
    if (file) {
        m_view->setFocusProxy(nullptr);
        edit->setFocusProxy(m_view.data());
    } else {
        edit->setFocusProxy(nullptr);
        m_view->setFocusProxy(edit);
    }
    m_view->setVisible(file);
    edit->setVisible(!file);
    if (file)
        m_view->raise();
    if (focused)
        (file ? static_cast<QWidget*>(m_view.data()) : edit)->setFocus();
}

bool SourceEdit::LoadFile(const std::string& path, std::shared_ptr<const TextLineIndex> lines)
{
    if (!m_edit.GetWidget())
        return false;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Moves lines away, so it can run only once per call; both uses return its result directly.
    // The edit is emptied only after the view has opened the file, so a failure leaves its text in
    // place.
    auto showFile = [&] {
        if (!m_view->Open(path, std::move(lines)))
            return false;
        m_edit.SetWindowText("");
        ShowFile(true);
        return true;
    };
    // The limit itself still goes to the edit: 1048576 bytes are read below, 1048577 open in the
    // view.
    if (S_ISREG(st.st_mode) && std::uint64_t(st.st_size) > kEditBytes && m_view)
        return showFile();
    std::string text;
    try {
        text = FileReadStream(path, true).ReadAll();
    } catch (const StreamError&) {
        return false;
    }
    // A small file can still hold a line too long for the edit to lay out. One line of 40000 bytes
    // exceeds the 32768 allowed and goes to the view, although the file is far below kEditBytes.
    if (S_ISREG(st.st_mode) && m_view && CEdit::LongestLine(text) > kEditLineBytes)
        return showFile();
    SetWindowText(text);
    return true;
}

void SourceEdit::ReleaseMemory() const
{
    if (m_view)
        m_view->ReleasePages();
}

void SourceEdit::SetWindowText(std::string_view cp932)
{
    if (m_view)
        m_view->Close();
    ShowFile(false);
    m_edit.SetWindowText(cp932);
}

std::string SourceEdit::GetWindowText() const
{
    return m_showingFile ? std::string(m_view->Text()) : m_edit.GetWindowText();
}

int SourceEdit::GetWindowTextLength() const
{
    return m_showingFile ? int(m_view->Text().size()) : m_edit.GetWindowTextLength();
}

bool SourceEdit::IsEmpty() const { return m_showingFile ? m_view->Text().empty() : m_edit.IsEmpty(); }

std::pair<int, int> SourceEdit::GetSel() const
{
    if (!m_showingFile)
        return m_edit.GetSel();
    const auto [start, end] = m_view->Selection();
    return {int(start), int(end)};
}

bool SourceEdit::HasSelection() const
{
    if (!m_showingFile)
        return m_edit.HasSelection();
    const auto [start, end] = m_view->Selection();
    return start != end;
}

// Follows the edit control's convention in both widgets. A negative start drops the selection and
// leaves the caret at its second position; a negative end means the end of the text, so (5, -1) on
// 20 bytes selects 5 to 20.
void SourceEdit::SetSel(int start, int end)
{
    if (!m_showingFile)
        return m_edit.SetSel(start, end);
    const std::size_t length = m_view->Text().size();
    if (start < 0) {
        const std::size_t caret = m_view->Selection().second;
        m_view->SetSelection(caret, caret);
        return;
    }
    m_view->SetSelection(std::size_t(start), end < 0 ? length : std::size_t(end));
}

void SourceEdit::ScrollCaret()
{
    if (m_showingFile)
        m_view->EnsureCaretVisible();
    else
        m_edit.ScrollCaret();
}

void SourceEdit::Copy()
{
    if (m_showingFile)
        m_view->Copy();
    else
        m_edit.Copy();
}

void SourceEdit::SetFont(const CFont& font)
{
    m_edit.SetFont(font);
    // Font and tab distance are copied from the edit after it has taken the new font, so both
    // widgets show the text alike.
    if (m_view && m_edit.GetWidget()) {
        m_view->setFont(m_edit.GetWidget()->font());
        m_view->SetTabStopDistance(m_edit.GetWidget()->tabStopDistance());
    }
}

bool SourceEdit::SetTabStops(int dialogUnits)
{
    const bool set = m_edit.SetTabStops(dialogUnits);
    if (set && m_view)
        m_view->SetTabStopDistance(m_edit.GetWidget()->tabStopDistance());
    return set;
}

void SourceEdit::SetGeometry(const QRect& rect)
{
    if (QPlainTextEdit* edit = m_edit.GetWidget())
        edit->setGeometry(rect);
    if (m_view)
        m_view->setGeometry(rect);
}
