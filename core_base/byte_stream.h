#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A failure of the file system under a stream over a file: the errno value that the
// system call gave and the path it was working on. The end of the data is
// not a StreamError; readers see it as a short read.
class StreamError : public std::runtime_error
{
public:
    StreamError(int errorNumber, std::string path);

    int ErrorNumber() const { return m_errno; }
    const std::string& Path() const { return m_path; }

private:
    int m_errno;
    std::string m_path;
};

// A sequential stream of bytes, read or written from the front.
class ByteStream
{
public:
    virtual ~ByteStream() = default;

    virtual void Write(const void* data, std::size_t n) = 0;
    // Reads up to n bytes and returns how many it read; fewer than n only at
    // the end of the data.
    virtual std::size_t Read(void* data, std::size_t n) = 0;
    // The number of bytes left to read, when the stream can tell (a memory
    // buffer, a regular file); readers use it to refuse a length the data
    // cannot hold before allocating for it.
    virtual std::optional<std::uint64_t> Remaining() const = 0;

    // Reads exactly n bytes; false when the data ended first (the bytes that
    // were there have been read into data).
    bool ReadExact(void* data, std::size_t n) { return Read(data, n) == n; }
};

// Reads from and appends to a buffer in memory.
class MemoryStream : public ByteStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> data) : m_data(std::move(data)) { }
    explicit MemoryStream(std::string_view data) : m_data(data.begin(), data.end()) { }

    void Write(const void* data, std::size_t n) override;
    std::size_t Read(void* data, std::size_t n) override;
    std::optional<std::uint64_t> Remaining() const override { return m_data.size() - m_pos; }

    const std::vector<std::uint8_t>& Data() const { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_pos = 0;
};
