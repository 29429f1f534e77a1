#pragma once

#include "framework/edit.h"
#include "framework/text_file_view.h"

#include <QPointer>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class CFont;
class QPlainTextEdit;
class QRect;
class QWidget;

// The source page's read-only edit. A page of up to kEditBytes whose lines
// are at most kEditLineBytes long is shown in the page's edit control, as
// any text; any other in a view beside it
// over the file itself, which holds no second copy of the page and converts
// only what it shows or copies. Both answer in CP932 bytes, with the
// commands of a read-only edit: selection, select all, copy, font, tab stops.
class SourceEdit
{
public:
    static constexpr std::size_t kEditBytes = 1 << 20;
    // The edit control lays out every line whole; the view only what shows.
    static constexpr std::size_t kEditLineBytes = 32 * 1024;

    SourceEdit() = default;
    ~SourceEdit();
    SourceEdit(const SourceEdit&) = delete;
    SourceEdit& operator=(const SourceEdit&) = delete;

    // Attaches the edit control id of the page and puts the file view
    // beside it, hidden.
    bool SubclassDlgItem(int id, QWidget* page);
    QPlainTextEdit* UnsubclassWindow();
    QPlainTextEdit* GetWidget() const { return m_edit.GetWidget(); }
    // Null until attached; shown while it holds the page.
    TextFileView* GetFileView() const { return m_view.data(); }
    bool IsShowingFile() const { return m_showingFile; }

    // Shows the text of the regular file at path up to its first zero byte.
    // False, showing what it showed, when the file cannot be opened or read.
    // lines, when given, is the index of the file's lines made as it was
    // written, which spares a large page a pass of its own.
    bool LoadFile(const std::string& path, std::shared_ptr<const TextLineIndex> lines = nullptr);
    // Gives the mapped pages of a large page back to the system.
    void ReleaseMemory() const;

    void SetWindowText(std::string_view cp932);
    std::string GetWindowText() const;
    int GetWindowTextLength() const;
    bool IsEmpty() const;
    std::pair<int, int> GetSel() const;
    bool HasSelection() const;
    void SetSel(int start, int end);
    void ScrollCaret();
    void Copy();
    void SetFont(const CFont& font);
    bool SetTabStops(int dialogUnits);
    // Both controls at the same place.
    void SetGeometry(const QRect& rect);

private:
    void ShowFile(bool file);

    CEdit m_edit;
    QPointer<TextFileView> m_view;
    bool m_showingFile = false;
};
