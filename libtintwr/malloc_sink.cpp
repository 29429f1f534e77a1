/*
 * Collects written bytes in a malloc block that Release hands over with a zero byte at its end,
 * after which the sink is empty and owns nothing.
 */
#include "libtintwr/malloc_sink.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

MallocSink::~MallocSink() { std::free(m_data); }

void MallocSink::Reserve(std::size_t needed)
{
    if (needed <= m_capacity)
        return;
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    std::size_t capacity = m_capacity < 4096 ? 4096 : m_capacity;
    // Needing 10000 bytes from empty goes through 4096, 6144 and 9216 to 13824. Near the type's
    // limit it jumps straight to needed, as adding half would wrap.
    while (capacity < needed)
        capacity = capacity > kMax / 3 * 2 ? needed : capacity + capacity / 2;
    char* grown = static_cast<char*>(std::realloc(m_data, capacity));
    // realloc leaves the old block alone on failure, so m_data still holds it for the destructor.
    if (!grown)
        throw std::bad_alloc();
    m_data = grown;
    m_capacity = capacity;
}

void MallocSink::Write(const char* data, std::size_t size)
{
    if (size > std::numeric_limits<std::size_t>::max() - m_size - 1)
        throw std::bad_alloc();
    Reserve(m_size + size + 1);
    std::memcpy(m_data + m_size, data, size);
    m_size += size;
}

char* MallocSink::Release()
{
    // An empty sink has no block yet; this makes one for the zero byte.
    Reserve(m_size + 1);
    m_data[m_size] = '\0';
    char* data = m_data;
    m_data = nullptr;
    m_size = m_capacity = 0;
    return data;
}
