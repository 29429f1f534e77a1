#include "core_base/byte_stream.h"

#include <algorithm>
#include <cstring>

StreamError::StreamError(int errorNumber, std::string path)
    : std::runtime_error(path + ": " + std::strerror(errorNumber)), m_errno(errorNumber), m_path(std::move(path))
{ }

void MemoryStream::Write(const void* data, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_data.insert(m_data.end(), p, p + n);
}

std::size_t MemoryStream::Read(void* data, std::size_t n)
{
    std::size_t count = std::min(n, m_data.size() - m_pos);
    if (count > 0)
        std::memcpy(data, m_data.data() + m_pos, count);
    m_pos += count;
    return count;
}
