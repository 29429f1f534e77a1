/*
 * Sends a command's output to standard output or a file through a buffer that joins small pieces
 * into large writes. Write() gathers, Drain() passes the gathered bytes to WriteThrough(), and
 * Commit() must come last: the destructor does not drain, so bytes still gathered without it are
 * dropped. Stream errors leave as CommandError.
 */
#include "cli/output.h"

#include "cli/command_error.h"
#include "core_os/file_stream.h"
#include "core_os/system_error_text.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t kGather = 256 * 1024;
const char kStdoutPath[] = "-";

CommandError WriteFailure(const std::string& path, int errorNumber)
{
    const std::string name = path == kStdoutPath ? std::string("standard output") : "'" + path + "'";
    // Replacing a file with other hard links would split it from them.
    if (errorNumber == EMLINK)
        return CommandError("cannot write " + name + ": it has other hard links; write to another name");
    return CommandError("cannot write " + name + ": " + SystemErrorText(errorNumber));
}

void WriteStdout(const char* data, std::size_t size)
{
    if (const int error = WriteAllTo(STDOUT_FILENO, data, size))
        throw WriteFailure(kStdoutPath, error);
}

} // namespace

OutputWriter::OutputWriter(const std::optional<std::string>& path)
{
    try {
        // m_file stays null for standard output, and the other methods choose the target by that.
        if (path && *path != kStdoutPath)
            m_file = std::make_unique<FileWriteStream>(*path, NonRegularTarget::WriteInPlace);
    } catch (const StreamError& e) {
        throw WriteFailure(e.Path(), e.ErrorNumber());
    }
    m_buffer.reserve(kGather);
}

// Defined here, where FileWriteStream is complete; the header only declares it, and unique_ptr
// needs the whole type to delete it.
OutputWriter::~OutputWriter() = default;

void OutputWriter::WriteThrough(const char* data, std::size_t size)
{
    if (!m_file) {
        WriteStdout(data, size);
        return;
    }
    try {
        m_file->Write(data, size);
    } catch (const StreamError& e) {
        throw WriteFailure(e.Path(), e.ErrorNumber());
    }
}

void OutputWriter::Drain()
{
    if (m_buffer.empty())
        return;
    WriteThrough(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

void OutputWriter::Write(const char* data, std::size_t size)
{
    // A piece as large as a gathered write goes out as it is, after what
    // came before it.
    if (size >= kGather) {
        Drain();
        WriteThrough(data, size);
        return;
    }
    // Draining before the append keeps the buffer within the kGather bytes reserved, so it does
    // not grow.
    if (m_buffer.size() + size > kGather)
        Drain();
    m_buffer.append(data, size);
}

void OutputWriter::Commit()
{
    Drain();
    // Standard output has nothing to put in place once it is drained.
    if (!m_file)
        return;
    try {
        m_file->Commit();
    } catch (const StreamError& e) {
        throw WriteFailure(e.Path(), e.ErrorNumber());
    }
}

void WriteOutput(const std::optional<std::string>& path, std::string_view bytes)
{
    OutputWriter out(path);
    out.Write(bytes);
    out.Commit();
}
