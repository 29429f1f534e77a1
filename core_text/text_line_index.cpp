/*
 * Scans each piece for line feeds, carrying the open line's start and a trailing CR over to the
 * next piece.
 */
#include "core_text/text_line_index.h"

#include <algorithm>
#include <cstring>

// Keeps back() valid: even an empty text has one line.
TextLineIndex::TextLineIndex() { m_lineStart.push_back(0); }

void TextLineIndex::Write(const char* data, std::size_t size)
{
    const std::size_t base = m_fed;
    m_fed += size;
    if (m_ended || size == 0)
        return;
    if (const void* zero = std::memchr(data, 0, size)) {
        size = std::size_t(static_cast<const char*>(zero) - data);
        m_ended = true;
        m_length = base + size;
    }
    const char* p = data;
    const char* end = data + size;
    while (p < end) {
        const void* found = std::memchr(p, '\n', std::size_t(end - p));
        if (!found)
            break;
        const char* lf = static_cast<const char*>(found);
        const std::size_t at = base + std::size_t(lf - data);
        const std::size_t start = m_lineStart.back();
        // Pieces "ab\r" and "\ncd" give at 3, start 0, length 2.
        const bool cr = lf > data ? lf[-1] == '\r' : m_lastWasCr;
        const std::size_t length = at - start - (cr && at > start ? 1 : 0);
        m_longestBroken = std::max(m_longestBroken, length);
        m_lineStart.push_back(at + 1);
        p = lf + 1;
    }
    // A zero byte at the front cuts size to 0, leaving no last byte to read.
    if (size > 0)
        m_lastWasCr = data[size - 1] == '\r';
}

// The last line has no break yet, so a CR at its end counts.
std::size_t TextLineIndex::LongestLine() const { return std::max(m_longestBroken, Length() - m_lineStart.back()); }
