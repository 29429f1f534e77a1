#pragma once

#include "core_base/byte_stream.h"
#include "core_base/win_types.h"

#include <array>
#include <cstdint>
#include <string>

// One gradient project as a project file (".twr") holds it.
struct ProjectRecord
{
    std::array<COLORREF, 4> corners{}; // top-left, top-right, bottom-left, bottom-right
    LOGFONT font; // the preview font
    COLORREF background = 0; // the preview page's background
    std::string text; // CP932 bytes, lines ended by CR LF
};

enum class ReadOutcome {
    Read, // the record is complete
    WrongMagic, // the data does not start with "TWRF" and a zero byte
    DataEnded, // the data ended before the text was complete
};

inline constexpr std::uint8_t kProjectMagic[5] = {'T', 'W', 'R', 'F', 0};
inline constexpr std::size_t kProjectFixedSize = 85;

// Writes the record: the magic, the four colours, the 60-byte font, the
// background, then the text as a counted string. Stream errors pass through;
// a text longer than a 32-bit length can hold throws std::length_error
// before anything is written.
void WriteProject(const ProjectRecord& record, ByteStream& out);

// Reads a record. Fixed fields that the data ends inside keep the bytes that
// were there over their old values; the outcome is then DataEnded. A wide
// text (UTF-16LE after the marker 0xFF 0xFE 0xFF) is converted to CP932. A
// second wide marker in place of the length is DataEnded. A length that the
// remaining data cannot hold gives DataEnded without allocating for it.
// Bytes after the text are not read. Stream errors pass through.
ReadOutcome ReadProject(ByteStream& in, ProjectRecord& record);

// "read", "wrong magic" or "data ended".
const char* ReadOutcomeName(ReadOutcome outcome);
