#pragma once

#include "core_base/byte_stream.h"

#include <string>

// The stream a document is loaded from or stored to, with its direction and
// the path of its file (for the messages about it).
class CArchive
{
public:
    enum Mode {
        store = 0,
        load = 1,
    };

    CArchive(ByteStream& stream, Mode mode, std::string fileName = {})
        : m_stream(stream), m_mode(mode), m_fileName(std::move(fileName))
    { }
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    ByteStream& GetStream() const { return m_stream; }
    const std::string& GetFileName() const { return m_fileName; }

private:
    ByteStream& m_stream;
    Mode m_mode;
    std::string m_fileName;
};
