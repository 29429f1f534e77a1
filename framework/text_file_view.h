#pragma once

#include "core_text/text_line_index.h"

#include <QAbstractScrollArea>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QTextLayout;

// A read-only view of a text file in CP932 that never holds the text twice:
// the file is mapped, its lines are indexed once, and only the lines on
// screen are converted and laid out; copying converts only the selection.
// The text ends at the file's first zero byte. A line ends at LF, a CR
// before it belonging to the line break. Positions are byte offsets, and a
// position inside a two-byte character or a line break moves to its start.
//
// The file is expected to be replaced, not rewritten in place, while it is
// shown (the mapping keeps the bytes it was opened with).
class TextFileView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TextFileView(QWidget* parent = nullptr);
    ~TextFileView() override;

    // Shows the regular file at path. False, showing what it showed, when
    // it cannot be opened or mapped; std::bad_alloc, likewise, when there
    // is no memory to index its lines. They are indexed here unless `lines`
    // is given: the index of the file's bytes made as they were written,
    // taken as it is when it covers exactly the file's size.
    bool Open(const std::string& path, std::shared_ptr<const TextLineIndex> lines = nullptr);
    // Shows nothing.
    void Close();
    // Hands the mapped pages back to the system; they are read from the file
    // again when they are shown or copied.
    void ReleasePages() const;

    std::string_view Text() const { return {m_data, m_length}; }
    std::size_t LineCount() const { return m_lines->LineStarts().size(); }

    // Start and end of the selection, start first.
    std::pair<std::size_t, std::size_t> Selection() const;
    // anchor and caret clamped to the text and moved to character starts.
    void SetSelection(std::size_t anchor, std::size_t caret);
    void EnsureCaretVisible();
    // The selection as Unicode text on the clipboard; nothing when empty.
    void Copy() const;

    void SetTabStopDistance(qreal pixels);
    qreal TabStopDistance() const { return m_tabStop; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // One line on screen: its bytes converted from a character start, the
    // byte offset of each unit, laid out.
    struct Shown;

    void Unmap();
    std::size_t LineOf(std::size_t pos) const;
    std::size_t LineStart(std::size_t line) const { return m_lines->LineStarts()[line]; }
    // The end of the line's text, before its line break.
    std::size_t LineEnd(std::size_t line) const;
    std::size_t CharStart(std::size_t pos) const;
    std::size_t NextChar(std::size_t pos) const;
    std::size_t PrevChar(std::size_t pos) const;
    void MakeShown(std::size_t line, Shown& shown) const;
    std::size_t PositionAt(const QPoint& point) const;
    int LineHeight() const;
    int VisibleLines() const;
    void UpdateScrollBars();
    void MoveCaret(std::size_t caret, bool extend);

    const char* m_data = nullptr;
    std::size_t m_length = 0;
    void* m_map = nullptr;
    std::size_t m_mapLength = 0;
    // Never null; shared with the writer that made it.
    std::shared_ptr<const TextLineIndex> m_lines;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    qreal m_tabStop = 80;
};
