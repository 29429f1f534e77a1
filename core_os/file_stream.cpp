/*
 * Reading relies on the size taken at opening and the position that Read advances; writing goes
 * straight to the descriptor, and Discard() cleans up unless Commit() has marked the stream
 * committed.
 */
#include "core_os/file_stream.h"

#include <cerrno>

// What the streams do alike on every system; opening, reading, writing and
// committing talk to the system in file_stream_posix.cpp and
// file_stream_win32.cpp.

void FileReadStream::Write(const void*, std::size_t) { throw StreamError(EBADF, m_path); }

std::optional<std::uint64_t> FileReadStream::Remaining() const
{
    if (!m_size)
        return std::nullopt;
    // A file that grew can be read past its opening size: 110 bytes read of 100 gives 0, not a
    // wrapped huge number.
    return *m_size > m_pos ? *m_size - m_pos : 0;
}

std::string FileReadStream::ReadAll()
{
    std::string bytes(std::size_t(Remaining().value_or(0)), '\0');
    const std::size_t got = Read(bytes.data(), bytes.size());
    if (got < bytes.size()) {
        bytes.resize(got);
        return bytes;
    }
    // A full read does not prove the end: the file may have grown, or its size was unknown and 0
    // bytes were asked for.
    char piece[64 * 1024];
    for (;;) {
        const std::size_t n = Read(piece, sizeof piece);
        bytes.append(piece, n);
        if (n < sizeof piece)
            return bytes;
    }
}

FileWriteStream::~FileWriteStream()
{
    if (!m_committed)
        Discard();
}

void FileWriteStream::Write(const void* data, std::size_t n)
{
    if (m_fd < 0)
        throw StreamError(EBADF, m_path);
    if (const int error = WriteAllTo(m_fd, data, n))
        throw StreamError(error, m_path);
}

std::size_t FileWriteStream::Read(void*, std::size_t) { throw StreamError(EBADF, m_path); }
