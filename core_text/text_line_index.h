#pragma once

#include "core_base/byte_sink.h"

#include <cstddef>
#include <vector>

// Where the lines of a text start, gathered from its bytes as they are fed
// in order, in pieces of any size: a writer can index the text while it
// writes it, so that the text's reader needs no pass of its own. The text
// ends at its first zero byte; a line ends at LF, a CR right before it
// belonging to the line break.
class TextLineIndex final : public ByteSink
{
public:
    TextLineIndex();

    using ByteSink::Write;
    void Write(const char* data, std::size_t size) override;

    // Every byte fed, the zero byte and what follows it included.
    std::size_t BytesFed() const { return m_fed; }
    // The text's length: the bytes before the first zero byte.
    std::size_t Length() const { return m_ended ? m_length : m_fed; }
    const std::vector<std::size_t>& LineStarts() const { return m_lineStart; }
    // The longest line's bytes, without its line break.
    std::size_t LongestLine() const;

private:
    std::vector<std::size_t> m_lineStart;
    std::size_t m_longestBroken = 0; // of the lines that end in a break
    std::size_t m_fed = 0;
    std::size_t m_length = 0;
    bool m_ended = false;
    bool m_lastWasCr = false;
};
