#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where a writer puts its output, piece by piece and in order, so that no
// one has to hold the whole output. A sink reports a failure by throwing
// (a file sink throws StreamError).
class ByteSink
{
public:
    virtual ~ByteSink() = default;

    virtual void Write(const char* data, std::size_t size) = 0;
    void Write(std::string_view piece) { Write(piece.data(), piece.size()); }
};

// Appends every piece to a string.
class StringSink final : public ByteSink
{
public:
    explicit StringSink(std::string& out) : m_out(out) { }

    using ByteSink::Write;
    void Write(const char* data, std::size_t size) override { m_out.append(data, size); }

private:
    std::string& m_out;
};
