#pragma once

#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CFont;
enum class ControlNotify;
class CProgress;
class QWidget;

// A multi-line edit control object over a page's QPlainTextEdit. The text is
// Unicode inside; every index, length and text it answers with is in CP932
// bytes, lines being the hard lines and each line break counting as CR LF
// (2 bytes). Only a CR LF pair of a text set breaks a line: a lone CR or LF
// stays a character of its line, shown as its mark and read back as its
// byte (framework/lone_line_breaks.h). A character that CP932 lacks counts
// and reads as "?"; the edits that dialog templates make (CodePageTextEdit)
// let no such character in.
//
// While attached, the user's edits (typing, paste, cut, undo, clear) tell
// the dialog that holds the edit ControlNotify::Change with the edit's
// identifier (the edit control's EN_CHANGE); setting the whole text from code
// tells it nothing. An edit refused by the line limit tells it
// ControlNotify::LineTooLong. A CEdit
// that is not attached does nothing and answers 0 (or an empty text).
class CEdit
{
public:
    CEdit() = default;
    ~CEdit();
    CEdit(const CEdit&) = delete;
    CEdit& operator=(const CEdit&) = delete;

    // Attaches to the QPlainTextEdit with that control identifier among the
    // page's direct children. False when there is none or this object is
    // already attached.
    bool SubclassDlgItem(int id, QWidget* page);
    // Detaches and returns the widget (null when not attached).
    QPlainTextEdit* UnsubclassWindow();
    QPlainTextEdit* GetWidget() const { return m_edit.data(); }

    int GetLineCount() const;
    // The byte index of the first character of line (-1: the caret's line);
    // -1 when line is past the last line.
    int LineIndex(int line = -1) const;
    // The byte length of the line that holds byte index, without its line
    // break; 0 when index lies past the text. -1: the bytes not selected on
    // the lines that hold the selection.
    int LineLength(int index = -1) const;
    // The bytes of the line, without its line break; empty when out of range.
    std::string GetLine(int line) const;
    // Every line, as GetLine gives each (EditLinesOf the edit's text).
    std::vector<std::string> GetLines() const;

    // Selection start and end in bytes.
    std::pair<int, int> GetSel() const;
    // Whether the selection holds a character; constant time.
    bool HasSelection() const;
    // start -1 removes the selection; end -1 means the end of the text. An
    // index inside a two-byte character or a line break moves to its start.
    void SetSel(int start, int end);
    void ScrollCaret();

    bool Undo();
    bool CanUndo() const;
    void Cut();
    void Copy();
    void Paste();
    void Clear();

    int GetWindowTextLength() const;
    // Whether the edit holds no character at all; constant time.
    bool IsEmpty() const;
    // The text up to its first zero byte, decoded from CP932; tells of no
    // change and starts a new undo history.
    void SetWindowText(std::string_view cp932);
    std::string GetWindowText() const;
    // The same text, history and modified state as SetWindowText, set in
    // pieces of about pieceBytes that end at line ends, with the bytes set
    // so far stepped on progress between them so that the window paints.
    // False, with the edit emptied, when the progress was cancelled.
    static constexpr std::size_t kPieceBytes = std::size_t(1) << 20;
    bool SetWindowText(std::string_view cp932, CProgress& progress, std::size_t pieceBytes = kPieceBytes);

    // The longest line, in CP932 bytes, that the user's edits may make (the
    // edit's own widget only; 0: none). Text set by code is not checked:
    // see LongestLine.
    void SetLineLimit(int bytes);
    // The byte length of the longest line of the text up to its first zero
    // byte, lines ending at CR LF.
    static std::size_t LongestLine(std::string_view cp932);
    // The first line longer than limit bytes, counted alike: its number
    // from 1 and its length; none when every line fits.
    struct LongLine
    {
        std::size_t number = 0;
        std::size_t bytes = 0;
    };
    static std::optional<LongLine> FirstLineLongerThan(std::string_view cp932, std::size_t limit);
    // How often the byte index of the lines was made: after a change, the
    // first answer in bytes makes it, a pass over the whole text.
    std::size_t LineIndexBuilds() const { return m_lineIndexBuilds; }

    void SetFont(const CFont& font);
    // One tab stop every dialogUnits units: dialogUnits * avgCharWidth / 4
    // pixels of the edit's font. Kept, so a later font change keeps it.
    bool SetTabStops(int dialogUnits);

private:
    void Connect();
    void Disconnect();
    void NotifyChange();
    void Notify(ControlNotify code);
    // Whether removing the selection keeps its lines within the line limit;
    // LineTooLong told when not.
    bool RemovalFits() const;
    void Refresh() const;
    int BytesOfPosition(int pos) const;
    int PositionOfBytes(int bytes) const;
    int LineOfBytes(int bytes) const;
    void ApplyTabStops();

    QPointer<QPlainTextEdit> m_edit;
    QMetaObject::Connection m_textChanged;
    QMetaObject::Connection m_contentsChanged;
    QMetaObject::Connection m_lineTooLong;
    int m_lineLimit = 0;
    bool m_settingText = false;
    int m_tabStopUnits = 0;

    // Per hard line: CP932 byte offset of its start and its byte length;
    // rebuilt after the text changed.
    mutable bool m_dirty = true;
    mutable std::size_t m_lineIndexBuilds = 0;
    mutable std::vector<int> m_lineStart;
    mutable std::vector<int> m_lineBytes;
};
