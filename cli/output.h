#pragma once

#include "core_base/byte_sink.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class FileWriteStream;

// The output of a command, written in pieces as they come: to standard
// output, or to a file. A regular file is replaced whole once Commit()
// succeeds (a file left uncommitted keeps its old content); a named pipe, a
// device or a terminal is written in place, as a shell's redirection would.
// Pieces are gathered into large writes. A failure throws CommandError,
// naming the file (or standard output) and the system's reason.
class OutputWriter final : public ByteSink
{
public:
    // Opens the target: the file, or standard output when there is no path
    // or it is "-".
    explicit OutputWriter(const std::optional<std::string>& path);
    ~OutputWriter() override;
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    using ByteSink::Write;
    void Write(const char* data, std::size_t size) override;
    // Writes what is gathered and puts the file in place.
    void Commit();

private:
    void Drain();
    void WriteThrough(const char* data, std::size_t size);

    std::unique_ptr<FileWriteStream> m_file;
    std::string m_buffer;
};

// Writes the bytes whole to the file or to standard output, as OutputWriter
// does. Throws CommandError.
void WriteOutput(const std::optional<std::string>& path, std::string_view bytes);
