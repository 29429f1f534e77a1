#include "core_text/utf8_sink.h"

#include "core_text/code_page.h"

void Utf8FromCp932Sink::Write(const char* data, std::size_t size)
{
    if (size == 0)
        return;
    std::string_view in(data, size);
    m_converted.clear();
    if (!m_held.empty()) {
        // The held lead byte with the piece's first byte: a character of
        // two, or the lead alone when that byte is no trail byte.
        const std::string joint = m_held + in.front();
        const std::size_t used = AppendUtf8FromCp932(m_converted, joint, false);
        in.remove_prefix(used - m_held.size());
        m_held.clear();
    }
    const std::size_t used = AppendUtf8FromCp932(m_converted, in, false);
    m_held.assign(in.substr(used));
    if (!m_converted.empty())
        m_next.Write(m_converted.data(), m_converted.size());
}

void Utf8FromCp932Sink::Finish()
{
    if (m_held.empty())
        return;
    m_converted.clear();
    AppendUtf8FromCp932(m_converted, m_held, true);
    m_held.clear();
    m_next.Write(m_converted.data(), m_converted.size());
}
