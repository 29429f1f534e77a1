/*
 * Gives a QPlainTextEdit an interface that counts in CP932 bytes with two bytes for each line
 * break, while Qt counts UTF-16 units with one for a break. SubclassDlgItem attaches the widget;
 * without one, queries answer empty or zero and changes do nothing. Byte offsets come from an
 * index of line starts and lengths, which Refresh rebuilds on demand once a change of the text has
 * set m_dirty. The user's edits reach the dialog as notifications, while m_settingText holds back
 * those the code's own changes would cause.
 */
#include "framework/edit.h"

#include "framework/cmd_target.h"
#include "framework/code_page_text_edit.h"
#include "framework/control_id.h"
#include "framework/dialog.h"
#include "framework/dialog_template.h"
#include "framework/edit_lines.h"
#include "framework/font.h"
#include "framework/lone_line_breaks.h"
#include "framework/progress.h"
#include "framework/qt_code_page.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

namespace {

// The CR LF between two lines, which the text of a QTextBlock does not contain.
constexpr int kLineBreakBytes = 2;

int ByteLength(const QString& s) { return int(Cp932FromQString(s).size()); }

std::string_view UpToZero(std::string_view cp932)
{
    // An empty view may have a null data pointer, which memchr must not be given.
    if (const void* zero = cp932.empty() ? nullptr : std::memchr(cp932.data(), 0, cp932.size()))
        return cp932.substr(0, std::size_t(static_cast<const char*>(zero) - cp932.data()));
    return cp932;
}

// Calls visit(number, bytes) for each line of the text up to its first zero,
// lines ending at CR LF (a lone LF stays inside its line), numbered from 1,
// until visit returns true.
template <typename Visit>
void ForEachCrLfLine(std::string_view cp932, Visit visit)
{
    cp932 = UpToZero(cp932);
    std::size_t number = 1;
    std::size_t start = 0;
    for (std::size_t lf = cp932.find('\n'); lf != std::string_view::npos; lf = cp932.find('\n', lf + 1)) {
        if (lf == 0 || cp932[lf - 1] != '\r')
            continue;
        if (visit(number, lf - 1 - start))
            return;
        ++number;
        start = lf + 1;
    }
    // The last line has no break behind it, so empty text still gives one visit, (1, 0).
    // "ab\r\ncde" gives (1, 2) and then (2, 3).
    visit(number, cp932.size() - start);
}

// Where the piece from `from` ends: just past the first line feed from
// pieceBytes on, a byte that is always a character of its own in CP932;
// the text decodes the same piece by piece, and a CR LF stays together.
std::size_t PieceEnd(std::string_view cp932, std::size_t from, std::size_t pieceBytes)
{
    // Tested first, so the sum below stays inside the text. The result is past `from` while text
    // remains, even with pieceBytes 0, so a loop over the pieces ends.
    if (cp932.size() - from <= pieceBytes)
        return cp932.size();
    const std::size_t lf = cp932.find('\n', from + pieceBytes);
    return lf == std::string_view::npos ? cp932.size() : lf + 1;
}

// The number of UTF-16 units of line whose CP932 form takes at most bytes
// bytes, never ending inside a character.
int UnitsForBytes(const QString& line, int bytes)
{
    int used = 0;
    int units = 0;
    while (units < line.size()) {
        // A surrogate pair is one character and is measured and taken as a whole.
        const int step = line.at(units).isHighSurrogate() && units + 1 < line.size() ? 2 : 1;
        const int width = int(Cp932FromQString(line.mid(units, step)).size());
        // A character that fits only in part is left out: for "aあ" with 2 bytes, 1 + 2 exceeds 2
        // and the result is 1 unit.
        if (used + width > bytes)
            break;
        used += width;
        units += step;
    }
    return units;
}

} // namespace

// The widget may live on, and its connections call lambdas that hold this object.
CEdit::~CEdit() { Disconnect(); }

bool CEdit::SubclassDlgItem(int id, QWidget* page)
{
    if (m_edit)
        return false;
    auto* edit = qobject_cast<QPlainTextEdit*>(GetDlgItem(page, id));
    if (!edit)
        return false;
    m_edit = edit;
    // The index may still describe an edit that was attached before.
    m_dirty = true;
    Connect();
    ApplyTabStops();
    return true;
}

QPlainTextEdit* CEdit::UnsubclassWindow()
{
    QPlainTextEdit* edit = m_edit.data();
    // Must come before m_edit is cleared, because Disconnect also takes the line limit off the
    // widget.
    Disconnect();
    m_edit = nullptr;
    m_dirty = true;
    return edit;
}

void CEdit::Connect()
{
    m_contentsChanged
        = QObject::connect(m_edit->document(), &QTextDocument::contentsChanged, m_edit, [this] { m_dirty = true; });
    m_textChanged = QObject::connect(m_edit, &QPlainTextEdit::textChanged, m_edit, [this] { NotifyChange(); });
    // Only a CodePageTextEdit can limit its lines; a plain edit ignores m_lineLimit.
    if (auto* edit = qobject_cast<CodePageTextEdit*>(m_edit.data())) {
        edit->setMaxLineBytes(m_lineLimit);
        m_lineTooLong = QObject::connect(
            edit, &CodePageTextEdit::lineTooLong, edit, [this] { Notify(ControlNotify::LineTooLong); });
    }
}

void CEdit::Disconnect()
{
    QObject::disconnect(m_contentsChanged);
    QObject::disconnect(m_textChanged);
    QObject::disconnect(m_lineTooLong);
    if (auto* edit = qobject_cast<CodePageTextEdit*>(m_edit.data()))
        edit->setMaxLineBytes(0);
}

void CEdit::NotifyChange()
{
    // Only changes from outside this class's own setters are reported.
    if (!m_settingText)
        Notify(ControlNotify::Change);
}

void CEdit::Notify(ControlNotify code)
{
    if (!m_edit)
        return;
    if (CDialog* dialog = CDialog::OfControl(m_edit))
        dialog->NotifyFromControl(GetControlId(m_edit), code);
}

void CEdit::SetLineLimit(int bytes)
{
    // Kept even without an edit, so that Connect can apply it later. Negative values become 0, the
    // value Disconnect sets.
    m_lineLimit = std::max(bytes, 0);
    if (auto* edit = qobject_cast<CodePageTextEdit*>(m_edit.data()))
        edit->setMaxLineBytes(m_lineLimit);
}

std::size_t CEdit::LongestLine(std::string_view cp932)
{
    std::size_t longest = 0;
    ForEachCrLfLine(cp932, [&](std::size_t, std::size_t bytes) {
        longest = std::max(longest, bytes);
        // False keeps the walk going, since each line has to be measured.
        return false;
    });
    return longest;
}

std::optional<CEdit::LongLine> CEdit::FirstLineLongerThan(std::string_view cp932, std::size_t limit)
{
    std::optional<LongLine> found;
    ForEachCrLfLine(cp932, [&](std::size_t number, std::size_t bytes) {
        if (bytes > limit)
            found = LongLine{number, bytes};
        return found.has_value();
    });
    return found;
}

// Needs an attached edit, which callers check first. The lines "ab" and "cde" give starts 0 and 4
// and lengths 2 and 3. A QTextDocument has at least one block, so after a rebuild neither list is
// empty.
void CEdit::Refresh() const
{
    if (!m_dirty)
        return;
    m_lineStart.clear();
    m_lineBytes.clear();
    int offset = 0;
    for (QTextBlock b = m_edit->document()->begin(); b.isValid(); b = b.next()) {
        const int bytes = ByteLength(b.text());
        m_lineStart.push_back(offset);
        m_lineBytes.push_back(bytes);
        offset += bytes + kLineBreakBytes;
    }
    m_dirty = false;
    ++m_lineIndexBuilds;
}

// Turns a Qt position into a byte offset. With the lines "ab" and "cde", position 4 is one unit
// into the second block, which starts at byte 4, so the result is 5. A position outside the
// document gives the text's length.
int CEdit::BytesOfPosition(int pos) const
{
    Refresh();
    const QTextBlock block = m_edit->document()->findBlock(pos);
    if (!block.isValid())
        return GetWindowTextLength();
    const int inBlock = std::clamp(pos - block.position(), 0, int(block.text().size()));
    return m_lineStart[std::size_t(block.blockNumber())] + ByteLength(block.text().left(inBlock));
}

int CEdit::LineOfBytes(int bytes) const
{
    Refresh();
    auto it = std::upper_bound(m_lineStart.begin(), m_lineStart.end(), bytes);
    return int(it - m_lineStart.begin()) - 1;
}

int CEdit::PositionOfBytes(int bytes) const
{
    const int total = GetWindowTextLength();
    // An offset outside the text means its end; characterCount also counts the final block's
    // separator, hence the 1 taken off.
    if (bytes < 0 || bytes >= total)
        return m_edit->document()->characterCount() - 1;
    const int line = LineOfBytes(bytes);
    const QTextBlock block = m_edit->document()->findBlockByNumber(line);
    // An offset inside a CR LF is pulled back to the end of its line: with "ab" and "cde", byte 3
    // becomes position 2.
    const int inLine = std::min(bytes - m_lineStart[std::size_t(line)], m_lineBytes[std::size_t(line)]);
    return block.position() + UnitsForBytes(block.text(), inLine);
}

int CEdit::GetLineCount() const { return m_edit ? m_edit->document()->blockCount() : 0; }

int CEdit::LineIndex(int line) const
{
    if (!m_edit)
        return 0;
    Refresh();
    // A negative number asks for the line of the caret.
    if (line < 0)
        line = m_edit->textCursor().blockNumber();
    if (line >= int(m_lineStart.size()))
        return -1;
    return m_lineStart[std::size_t(line)];
}

// The index is a byte offset, not a line number.
int CEdit::LineLength(int index) const
{
    if (!m_edit)
        return 0;
    Refresh();
    // A negative index counts the unselected bytes on the lines the selection touches. With "ab"
    // and "cde" and bytes 1 to 5 selected, that is 1 before and 4 + 3 - 5 = 2 after, so 3. Without
    // a selection it is the whole length of the caret's line.
    if (index < 0) {
        const auto [start, end] = GetSel();
        const int first = LineOfBytes(start);
        const int last = LineOfBytes(end);
        const int before = start - m_lineStart[std::size_t(first)];
        const int after = m_lineStart[std::size_t(last)] + m_lineBytes[std::size_t(last)] - end;
        return std::max(0, before) + std::max(0, after);
    }
    // An index equal to the length is still valid and belongs to the last line.
    if (index > GetWindowTextLength())
        return 0;
    return m_lineBytes[std::size_t(LineOfBytes(index))];
}

std::string CEdit::GetLine(int line) const
{
    // Unlike in LineIndex, a negative number does not mean the caret's line. The empty result
    // looks the same as an empty line.
    if (!m_edit || line < 0 || line >= GetLineCount())
        return {};
    return Cp932FromEditLine(m_edit->document()->findBlockByNumber(line).text());
}

std::vector<std::string> CEdit::GetLines() const
{
    if (!m_edit)
        return {};
    return EditLinesOf(m_edit->document()->toRawText());
}

std::pair<int, int> CEdit::GetSel() const
{
    if (!m_edit)
        return {0, 0};
    const QTextCursor c = m_edit->textCursor();
    // The smaller offset comes first, so the result does not tell at which end the caret is.
    return {BytesOfPosition(c.selectionStart()), BytesOfPosition(c.selectionEnd())};
}

bool CEdit::HasSelection() const { return m_edit && m_edit->textCursor().hasSelection(); }

// A negative start only drops the selection. A negative end means the end of the text through
// PositionOfBytes, so (0, -1) selects everything.
void CEdit::SetSel(int start, int end)
{
    if (!m_edit)
        return;
    QTextCursor c = m_edit->textCursor();
    if (start < 0) {
        c.clearSelection();
    } else {
        c.setPosition(PositionOfBytes(start));
        c.setPosition(PositionOfBytes(end), QTextCursor::KeepAnchor);
    }
    m_edit->setTextCursor(c);
}

void CEdit::ScrollCaret()
{
    if (m_edit)
        m_edit->ensureCursorVisible();
}

bool CEdit::Undo()
{
    if (!m_edit || !CanUndo())
        return false;
    m_edit->undo();
    return true;
}

bool CEdit::CanUndo() const { return m_edit && m_edit->document()->isUndoAvailable(); }

// Removing a selection that spans a line break joins two lines, and the joined line may exceed the
// limit. A refusal emits the widget's own signal, which Connect passes on to the dialog as
// LineTooLong.
bool CEdit::RemovalFits() const
{
    auto* edit = qobject_cast<CodePageTextEdit*>(m_edit.data());
    if (!edit || edit->fits(edit->textCursor(), QString()))
        return true;
    emit edit->lineTooLong();
    return false;
}

void CEdit::Cut()
{
    if (m_edit && !m_edit->isReadOnly() && RemovalFits())
        m_edit->cut();
}

void CEdit::Copy()
{
    if (m_edit)
        m_edit->copy();
}

void CEdit::Paste()
{
    if (m_edit && !m_edit->isReadOnly())
        m_edit->paste();
}

void CEdit::Clear()
{
    if (!m_edit || m_edit->isReadOnly())
        return;
    QTextCursor c = m_edit->textCursor();
    // The selection is tested first, so that clearing nothing cannot report a line that is too
    // long.
    if (!c.hasSelection() || !RemovalFits())
        return;
    c.removeSelectedText();
    m_edit->setTextCursor(c);
}

int CEdit::GetWindowTextLength() const
{
    if (!m_edit)
        return 0;
    Refresh();
    // No break follows the last line: "ab" and "cde" give 4 + 3 = 7.
    return m_lineStart.back() + m_lineBytes.back();
}

void CEdit::SetWindowText(std::string_view cp932)
{
    if (!m_edit)
        return;
    const QString text = EditTextFromCp932(UpToZero(cp932));
    m_settingText = true;
    m_edit->setPlainText(text);
    m_settingText = false;
}

// Returns false when progress was stopped or the edit or its document went away, and true when
// there is no edit to fill.
bool CEdit::SetWindowText(std::string_view cp932, CProgress& progress, std::size_t pieceBytes)
{
    if (!m_edit)
        return true;
    cp932 = UpToZero(cp932);
    // The range is the size after the cut at the zero, in the same bytes that Step is given.
    progress.SetRange(qint64(cp932.size()));
    // The first piece as SetWindowText sets a text: the old history gone,
    // the caret at the start. The rest is added at the end with no history
    // of its own, each piece taking the format of the text before it.
    std::size_t done = PieceEnd(cp932, 0, pieceBytes);
    // Stays on until the end, so neither the insertions nor the emptying after a stop sends
    // Change.
    m_settingText = true;
    m_edit->setPlainText(EditTextFromCp932(cp932.substr(0, done)));
    // Guarded, because the document may be destroyed during a Step.
    const QPointer<QTextDocument> doc = m_edit->document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor end(doc);
    bool whole = true;
    while (done < cp932.size()) {
        // The events that run between pieces may take the edit away.
        if (!progress.Step(qint64(done)) || !m_edit || m_edit->document() != doc) {
            whole = false;
            break;
        }
        const std::size_t next = PieceEnd(cp932, done, pieceBytes);
        end.movePosition(QTextCursor::End);
        end.insertText(EditTextFromCp932(cp932.substr(done, next - done)));
        done = next;
    }
    if (doc) {
        doc->setUndoRedoEnabled(undo);
        // The insertions marked the document as modified, which a freshly set text is not.
        doc->setModified(false);
    }
    // A text loaded only in part is not left in the edit.
    if (!whole && m_edit)
        m_edit->setPlainText(QString());
    m_settingText = false;
    return whole;
}

bool CEdit::IsEmpty() const { return !m_edit || m_edit->document()->isEmpty(); }

std::string CEdit::GetWindowText() const
{
    if (!m_edit)
        return {};
    std::string out;
    for (QTextBlock b = m_edit->document()->begin(); b.isValid(); b = b.next()) {
        if (b != m_edit->document()->begin())
            out += "\r\n";
        out += Cp932FromEditLine(b.text());
    }
    return out;
}

void CEdit::SetFont(const CFont& font)
{
    if (!m_edit)
        return;
    m_settingText = true;
    m_edit->setFont(font.GetQFont());
    m_settingText = false;
    // The tab distance depends on the font's average character width, so it is worked out again.
    ApplyTabStops();
}

bool CEdit::SetTabStops(int dialogUnits)
{
    if (!m_edit || dialogUnits <= 0)
        return false;
    // Remembered, because later font changes and a newly attached edit need it.
    m_tabStopUnits = dialogUnits;
    ApplyTabStops();
    return true;
}

void CEdit::ApplyTabStops()
{
    if (!m_edit || m_tabStopUnits <= 0)
        return;
    const int avgCharWidth = BaseUnitsOf(m_edit->font()).cx;
    m_settingText = true;
    // A dialog unit is a quarter of the average character width: 16 units at 7 pixels give 112 / 4
    // = 28. Dividing as double keeps fractions, so 2 units give 3.5.
    m_edit->setTabStopDistance(double(m_tabStopUnits * avgCharWidth) / 4.0);
    m_settingText = false;
}
