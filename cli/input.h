#pragma once

#include "cli/options.h"

#include <string>
#include <vector>

struct InputText
{
    std::vector<std::string> lines;   // CP932 bytes, no line breaks
    std::string error;                // names the file and the system's reason
};

// Reads the whole file (standard input for "-"); false with a message in
// error when it cannot.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Lines end at LF or CR LF; a text that ends with a line break has an empty
// last line, and an empty text is one empty line.
std::vector<std::string> SplitLines(std::string_view text);

// A text's bytes in CP932. In UTF-8 a leading byte-order mark is skipped
// and a character that CP932 lacks becomes "?".
std::string TextToCp932(std::string bytes, TextEncoding encoding);

// The text of INPUT as lines of CP932 bytes. In UTF-8 a leading byte-order
// mark is skipped and a character that CP932 lacks becomes "?".
InputText LoadTextInput(const std::string& path, TextEncoding encoding);
