#include "cli/output.h"

#include "core_system/file_stream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t kGather = 256 * 1024;
const char kStdoutPath[] = "-";

void WriteStdout(const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw StreamError(errno, kStdoutPath);
        }
        data += n;
        size -= std::size_t(n);
    }
}

} // namespace

OutputWriter::OutputWriter(const std::optional<std::string>& path)
{
    if (path && *path != kStdoutPath)
        m_file = std::make_unique<FileWriteStream>(*path, NonRegularTarget::WriteInPlace);
    m_buffer.reserve(kGather);
}

OutputWriter::~OutputWriter() = default;

void OutputWriter::Drain()
{
    if (m_buffer.empty())
        return;
    if (m_file)
        m_file->Write(m_buffer.data(), m_buffer.size());
    else
        WriteStdout(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

void OutputWriter::Write(const char* data, std::size_t size)
{
    if (m_buffer.size() + size > kGather) {
        Drain();
        if (size >= kGather) {
            if (m_file)
                m_file->Write(data, size);
            else
                WriteStdout(data, size);
            return;
        }
    }
    m_buffer.append(data, size);
}

void OutputWriter::Commit()
{
    Drain();
    if (m_file)
        m_file->Commit();
}

std::string OutputErrorMessage(const std::string& path, int errorNumber)
{
    const std::string name = path == kStdoutPath ? std::string("standard output") : "'" + path + "'";
    return "cannot write " + name + ": " + std::strerror(errorNumber);
}

bool WriteOutput(const std::optional<std::string>& path, std::string_view bytes, std::string& error)
{
    try {
        OutputWriter out(path);
        out.Write(bytes);
        out.Commit();
    } catch (const StreamError& e) {
        error = OutputErrorMessage(e.Path(), e.ErrorNumber());
        return false;
    }
    return true;
}
