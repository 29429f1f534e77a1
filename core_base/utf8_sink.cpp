#include "core_base/utf8_sink.h"

#include "core_base/code_page.h"

#include <cstdint>

namespace {

// Where the piece's last character starts being incomplete: size when the
// piece ends on a character boundary, size - 1 when it ends in a lead byte
// that waits for its trail byte. A byte below 0x40 is neither a lead nor a
// trail byte, so a character starts right after it; the scan starts at the
// last such byte (markup is ASCII, so this is near the end).
std::size_t CompletePart(const char* data, std::size_t size)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(data);
    std::size_t i = size;
    while (i > 0 && p[i - 1] >= 0x40)
        --i;
    while (i < size) {
        if (IsDBCSLeadByte(p[i])) {
            if (i + 1 == size)
                return i;
            i += IsDBCSTrailByte(p[i + 1]) ? 2 : 1;
        } else {
            ++i;
        }
    }
    return size;
}

}

void Utf8FromCp932Sink::Convert(const char* data, std::size_t size)
{
    if (size == 0)
        return;
    m_converted = Utf8FromCp932(std::string_view(data, size));
    m_next.Write(m_converted.data(), m_converted.size());
}

void Utf8FromCp932Sink::Write(const char* data, std::size_t size)
{
    if (size == 0)
        return;
    if (m_heldLead >= 0) {
        const char pair[2] = {char(m_heldLead), data[0]};
        m_heldLead = -1;
        if (IsDBCSTrailByte(std::uint8_t(data[0]))) {
            Convert(pair, 2);
            ++data;
            --size;
        } else {
            Convert(pair, 1);
        }
    }
    const std::size_t complete = CompletePart(data, size);
    Convert(data, complete);
    if (complete < size)
        m_heldLead = std::uint8_t(data[complete]);
}

void Utf8FromCp932Sink::Finish()
{
    if (m_heldLead >= 0) {
        const char lead = char(m_heldLead);
        m_heldLead = -1;
        Convert(&lead, 1);
    }
}
