#pragma once

#include "core_base/byte_sink.h"

#include <cstddef>

// Gathers the output in one block of malloc's, which the caller of the C
// interface takes over and frees: the output is never held twice. The
// block grows by half again as it fills, and always has room for a zero
// byte after the data.
class MallocSink final : public ByteSink
{
public:
    MallocSink() = default;
    ~MallocSink() override;
    MallocSink(const MallocSink&) = delete;
    MallocSink& operator=(const MallocSink&) = delete;

    using ByteSink::Write;
    void Write(const char* data, std::size_t size) override;

    std::size_t Size() const { return m_size; }
    // The block, ended by a zero byte; the sink lets go of it. Throws
    // std::bad_alloc.
    char* Release();

private:
    void Reserve(std::size_t needed);

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
