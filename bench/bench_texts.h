#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class TextKind {
    Ascii,
    Japanese, // CP932 double-byte characters with their punctuation
    Mixed, // ASCII words, Japanese words and half-width katakana
};

const char* TextKindName(TextKind kind);

// A text of about `bytes` CP932 bytes in lines of 40 to 120 bytes, the same
// for the same arguments.
std::vector<std::string> MakeBenchLines(TextKind kind, std::size_t bytes);

std::size_t TotalBytes(const std::vector<std::string>& lines);

// The lines of MakeBenchLines as one text an edit can hold: the half
// character that the cut at the size can leave dropped, the lines joined by
// CR LF.
std::string MakeBenchText(TextKind kind, std::size_t bytes);
