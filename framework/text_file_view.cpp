#include "framework/text_file_view.h"

#include "core_text/code_page.h"
#include "framework/qt_code_page.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The least a piece of a copy holds, unless the selection ends first; Copy runs each piece on to
// the next line break.
constexpr std::size_t kCopyChunk = 1 << 20;

// A byte below 0x40 is neither a lead nor a trail byte: a character starts
// right after it.
bool EndsCharacter(unsigned char b) { return b < 0x40; }

int CharWidth(const QFontMetrics& metrics) { return std::max(1, metrics.averageCharWidth()); }

} // namespace

struct TextFileView::Shown
{
    std::size_t from = 0;
    std::size_t to = 0;
    std::vector<std::size_t> byteOf; // per unit, then `to`
    std::unique_ptr<QTextLayout> layout;
    // Where the layout's left edge lies in the viewport; negative when it starts left of the
    // visible part.
    qreal x = 0;

    int UnitOf(std::size_t pos) const
    {
        // The first unit at or after pos. With a one-byte, a two-byte and a one-byte character
        // from offset 0, byteOf is {0, 1, 3, 4}, and pos 3 gives unit 2. Callers keep pos within
        // from and to.
        return int(std::lower_bound(byteOf.begin(), byteOf.end(), pos) - byteOf.begin());
    }
    qreal XOf(std::size_t pos) const { return x + layout->lineAt(0).cursorToX(UnitOf(pos)); }
};

TextFileView::TextFileView(QWidget* parent) : QAbstractScrollArea(parent), m_lines(std::make_shared<TextLineIndex>())
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    UpdateScrollBars();
}

TextFileView::~TextFileView() { Unmap(); }

void TextFileView::Unmap()
{
    if (m_map)
        ::munmap(m_map, m_mapLength);
    m_map = nullptr;
    m_mapLength = 0;
    m_data = nullptr;
    m_length = 0;
}

bool TextFileView::Open(const std::string& path, std::shared_ptr<const TextLineIndex> lines)
{
    // Non-blocking, so that a named pipe can never hold the opening up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    void* map = nullptr;
    const std::size_t size = std::size_t(st.st_size);
    if (size > 0) {
        map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map == MAP_FAILED) {
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    const char* data = map ? static_cast<const char*>(map) : "";
    if (!lines || lines->BytesFed() != size) {
        // Made before anything is replaced: without the memory for it, the
        // view goes on showing what it showed.
        try {
            auto own = std::make_shared<TextLineIndex>();
            own->Write(data, size);
            lines = std::move(own);
        } catch (...) {
            if (map)
                ::munmap(map, size);
            throw;
        }
    }

    Unmap();
    m_map = map;
    m_mapLength = size;
    m_data = data;
    m_length = lines->Length();
    m_lines = std::move(lines);
    ReleasePages();
    m_anchor = m_caret = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
    return true;
}

void TextFileView::Close()
{
    Unmap();
    m_lines = std::make_shared<TextLineIndex>();
    m_anchor = m_caret = 0;
    UpdateScrollBars();
    viewport()->update();
}

void TextFileView::ReleasePages() const
{
    if (m_map)
        ::madvise(m_map, m_mapLength, MADV_DONTNEED);
}

std::size_t TextFileView::LineOf(std::size_t pos) const
{
    const std::vector<std::size_t>& starts = m_lines->LineStarts();
    return std::size_t(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
}

std::size_t TextFileView::LineEnd(std::size_t line) const
{
    if (line + 1 >= LineCount())
        return m_length;
    std::size_t end = LineStart(line + 1) - 1;
    if (end > LineStart(line) && m_data[end - 1] == '\r')
        --end;
    return end;
}

std::size_t TextFileView::CharStart(std::size_t pos) const
{
    if (pos >= m_length)
        return m_length;
    const std::size_t line = LineOf(pos);
    const std::size_t start = LineStart(line);
    const std::size_t end = LineEnd(line);
    if (pos >= end)
        return end;
    std::size_t q = pos;
    while (q > start && !EndsCharacter(static_cast<unsigned char>(m_data[q - 1])))
        --q;
    while (q < pos) {
        const std::size_t next
            = q + 1 < end && IsDBCSLeadByte(std::uint8_t(m_data[q])) && IsDBCSTrailByte(std::uint8_t(m_data[q + 1]))
            ? q + 2
            : q + 1;
        if (next > pos)
            return q;
        q = next;
    }
    return q;
}

std::size_t TextFileView::NextChar(std::size_t pos) const
{
    if (pos >= m_length)
        return m_length;
    const std::size_t line = LineOf(pos);
    const std::size_t end = LineEnd(line);
    if (pos >= end)
        return line + 1 < LineCount() ? LineStart(line + 1) : m_length;
    const bool pair
        = pos + 1 < end && IsDBCSLeadByte(std::uint8_t(m_data[pos])) && IsDBCSTrailByte(std::uint8_t(m_data[pos + 1]));
    return pos + (pair ? 2 : 1);
}

std::size_t TextFileView::PrevChar(std::size_t pos) const
{
    if (pos == 0)
        return 0;
    const std::size_t line = LineOf(pos);
    if (pos == LineStart(line))
        return LineEnd(line - 1);
    return CharStart(pos - 1);
}

std::pair<std::size_t, std::size_t> TextFileView::Selection() const
{
    return {std::min(m_anchor, m_caret), std::max(m_anchor, m_caret)};
}

void TextFileView::SetSelection(std::size_t anchor, std::size_t caret)
{
    m_anchor = CharStart(std::min(anchor, m_length));
    m_caret = CharStart(std::min(caret, m_length));
    viewport()->update();
}

void TextFileView::MoveCaret(std::size_t caret, bool extend)
{
    m_caret = CharStart(std::min(caret, m_length));
    if (!extend)
        m_anchor = m_caret;
    EnsureCaretVisible();
    viewport()->update();
}

void TextFileView::EnsureCaretVisible()
{
    const int line = int(LineOf(m_caret));
    QScrollBar* v = verticalScrollBar();
    if (line < v->value())
        v->setValue(line);
    else if (line >= v->value() + VisibleLines())
        v->setValue(line - VisibleLines() + 1);
    const int cw = CharWidth(fontMetrics());
    const qint64 x = qint64(m_caret - LineStart(std::size_t(line))) * cw;
    QScrollBar* h = horizontalScrollBar();
    if (x < h->value())
        h->setValue(int(std::max<qint64>(0, x - 4 * cw)));
    else if (x + cw > h->value() + viewport()->width())
        h->setValue(int(std::min<qint64>(h->maximum(), x + 4 * cw - viewport()->width())));
}

void TextFileView::Copy() const
{
    const auto [start, end] = Selection();
    if (start == end)
        return;
    // In pieces that end at a line break, each converted on its own, so no
    // second whole copy of the selection is held; line breaks as LF, as
    // text on this system's clipboard has them.
    QString text;
    text.reserve(qsizetype(end - start));
    std::string piece;
    std::size_t pos = start;
    while (pos < end) {
        std::size_t stop = std::min(end, pos + kCopyChunk);
        if (stop < end) {
            const void* lf = std::memchr(m_data + stop, '\n', end - stop);
            stop = lf ? std::size_t(static_cast<const char*>(lf) - m_data) + 1 : end;
        }
        piece.clear();
        for (std::size_t i = pos; i < stop; ++i) {
            if (m_data[i] == '\r' && i + 1 < m_length && m_data[i + 1] == '\n')
                continue;
            piece.push_back(m_data[i]);
        }
        text += QStringFromCp932(piece);
        pos = stop;
    }
    ReleasePages();
    QApplication::clipboard()->setText(text);
}

void TextFileView::SetTabStopDistance(qreal pixels)
{
    m_tabStop = pixels;
    viewport()->update();
}

int TextFileView::LineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

int TextFileView::VisibleLines() const { return std::max(1, viewport()->height() / LineHeight()); }

void TextFileView::UpdateScrollBars()
{
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, int(std::max<qint64>(0, qint64(LineCount()) - VisibleLines())));
    v->setPageStep(VisibleLines());
    v->setSingleStep(1);
    const int cw = CharWidth(fontMetrics());
    const qint64 width = qint64(m_lines->LongestLine() + 1) * cw;
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, int(std::clamp<qint64>(width - viewport()->width(), 0, INT_MAX / 2)));
    h->setPageStep(viewport()->width());
    h->setSingleStep(cw);
}

void TextFileView::MakeShown(std::size_t line, Shown& shown) const
{
    const std::size_t start = LineStart(line);
    const std::size_t end = LineEnd(line);
    const int cw = CharWidth(fontMetrics());
    // Byte columns: a double-byte character is two columns wide, which is
    // what a fixed-pitch face shows; only the columns on screen are made.
    const std::size_t firstColumn = std::size_t(horizontalScrollBar()->value() / cw);
    const std::size_t columns = std::size_t(viewport()->width() / cw) + 8;
    shown.from = CharStart(std::min(end, start + (firstColumn > 4 ? firstColumn - 4 : 0)));
    shown.to = end;
    if (end - shown.from > 2 * columns + 16)
        shown.to = CharStart(shown.from + 2 * columns + 16);
    shown.byteOf.clear();
    for (std::size_t pos = shown.from; pos < shown.to; pos = NextChar(pos))
        shown.byteOf.push_back(pos);
    QString text = QStringFromCp932(Text().substr(shown.from, shown.to - shown.from));
    if (std::size_t(text.size()) != shown.byteOf.size()) {
        // A sequence that does not decode to one unit per character: one
        // character at a time, so each unit knows its bytes.
        std::vector<std::size_t> chars;
        chars.swap(shown.byteOf);
        text.clear();
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const std::size_t next = i + 1 < chars.size() ? chars[i + 1] : shown.to;
            const QString unit = QStringFromCp932(Text().substr(chars[i], next - chars[i]));
            text += unit;
            shown.byteOf.insert(shown.byteOf.end(), std::size_t(unit.size()), chars[i]);
        }
    }
    shown.byteOf.push_back(shown.to);
    shown.x = qreal(qint64(shown.from - start) * cw - horizontalScrollBar()->value());

    shown.layout = std::make_unique<QTextLayout>(text, font(), viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(m_tabStop);
    shown.layout->setTextOption(option);
    shown.layout->beginLayout();
    QTextLine textLine = shown.layout->createLine();
    if (textLine.isValid())
        textLine.setLineWidth(1e6);
    shown.layout->endLayout();
}

void TextFileView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.fillRect(viewport()->rect(), pal.base());
    painter.setPen(pal.text().color());
    const int height = LineHeight();
    const std::size_t first = std::size_t(verticalScrollBar()->value());
    const std::size_t last = std::min(LineCount(), first + std::size_t(VisibleLines()) + 1);
    const auto [selStart, selEnd] = Selection();
    Shown shown;
    for (std::size_t line = first; line < last; ++line) {
        MakeShown(line, shown);
        const qreal y = qreal(int(line - first) * height);
        QList<QTextLayout::FormatRange> selections;
        if (selStart < shown.to && selEnd > shown.from) {
            QTextLayout::FormatRange range;
            range.start = shown.UnitOf(std::max(selStart, shown.from));
            range.length = shown.UnitOf(std::min(selEnd, shown.to)) - range.start;
            range.format.setBackground(pal.highlight());
            range.format.setForeground(pal.highlightedText());
            selections.append(range);
        }
        // A selected line break shows as a blank after the line.
        if (selStart <= LineEnd(line) && selEnd > LineEnd(line) && shown.to == LineEnd(line)) {
            const qreal x = shown.XOf(shown.to);
            painter.fillRect(QRectF(x, y, CharWidth(fontMetrics()), height), pal.highlight());
        }
        shown.layout->draw(&painter, QPointF(shown.x, y), selections);
        if (hasFocus() && m_caret >= shown.from && m_caret <= shown.to && LineOf(m_caret) == line)
            shown.layout->drawCursor(&painter, QPointF(shown.x, y), shown.UnitOf(m_caret));
    }
}

std::size_t TextFileView::PositionAt(const QPoint& point) const
{
    const qint64 row = point.y() < 0 ? -1 : point.y() / LineHeight();
    const qint64 line = std::clamp<qint64>(verticalScrollBar()->value() + row, 0, qint64(LineCount()) - 1);
    Shown shown;
    MakeShown(std::size_t(line), shown);
    const int unit = shown.layout->lineAt(0).xToCursor(point.x() - shown.x);
    return shown.byteOf[std::size_t(std::clamp(unit, 0, int(shown.byteOf.size()) - 1))];
}

void TextFileView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TextFileView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateScrollBars();
        viewport()->update();
    }
}

void TextFileView::keyPressEvent(QKeyEvent* event)
{
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const std::size_t line = LineOf(m_caret);
    const std::size_t column = m_caret - LineStart(line);
    auto onLine = [&](qint64 target) {
        const std::size_t l = std::size_t(std::clamp<qint64>(target, 0, qint64(LineCount()) - 1));
        return std::min(LineStart(l) + column, LineEnd(l));
    };
    switch (event->key()) {
    case Qt::Key_Left: MoveCaret(PrevChar(m_caret), extend); break;
    case Qt::Key_Right: MoveCaret(NextChar(m_caret), extend); break;
    case Qt::Key_Up: MoveCaret(onLine(qint64(line) - 1), extend); break;
    case Qt::Key_Down: MoveCaret(onLine(qint64(line) + 1), extend); break;
    case Qt::Key_PageUp:
        verticalScrollBar()->setValue(verticalScrollBar()->value() - VisibleLines());
        MoveCaret(onLine(qint64(line) - VisibleLines()), extend);
        break;
    case Qt::Key_PageDown:
        verticalScrollBar()->setValue(verticalScrollBar()->value() + VisibleLines());
        MoveCaret(onLine(qint64(line) + VisibleLines()), extend);
        break;
    case Qt::Key_Home: MoveCaret(control ? 0 : LineStart(line), extend); break;
    case Qt::Key_End: MoveCaret(control ? m_length : LineEnd(line), extend); break;
    default:
        // Everything else is the program's: its keys reach it as they would
        // from a read-only edit.
        event->ignore();
        return;
    }
    event->accept();
}

void TextFileView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    MoveCaret(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TextFileView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        MoveCaret(PositionAt(event->position().toPoint()), true);
}

void TextFileView::mouseReleaseEvent(QMouseEvent* event) { event->setAccepted(event->button() == Qt::LeftButton); }

void TextFileView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    // The run of characters of the same kind (word bytes or not) around the click.
    const std::size_t at = PositionAt(event->position().toPoint());
    const std::size_t line = LineOf(at);
    auto word = [this](std::size_t pos) {
        const unsigned char b = static_cast<unsigned char>(m_data[pos]);
        return b >= 0x80 || std::isalnum(b) || b == '_';
    };
    if (at >= LineEnd(line))
        return;
    const bool kind = word(at);
    std::size_t start = at, end = at;
    while (start > LineStart(line) && word(PrevChar(start)) == kind)
        start = PrevChar(start);
    while (end < LineEnd(line) && word(end) == kind)
        end = NextChar(end);
    m_anchor = start;
    MoveCaret(end, true);
}

void TextFileView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TextFileView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
