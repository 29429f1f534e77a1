#pragma once

#include "core_base/byte_sink.h"

#include <string>

// Takes CP932 pieces, converts each to UTF-8 and passes it on. A piece may
// end inside a double-byte character: its lead byte is held back and goes
// with the next piece, so the output is what converting the whole text at
// once would give. Finish() converts a lead byte still held at the end.
class Utf8FromCp932Sink final : public ByteSink
{
public:
    explicit Utf8FromCp932Sink(ByteSink& next) : m_next(next) { }

    using ByteSink::Write;
    void Write(const char* data, std::size_t size) override;
    void Finish();

private:
    ByteSink& m_next;
    // The end of the last piece that the converter left for the next one:
    // a lead byte at most.
    std::string m_held;
    std::string m_converted;
};
