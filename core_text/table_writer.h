#pragma once

// What the build-time table generators share: stopping with a message,
// writing an array as C++ source, and putting the finished source in place
// so that a generator that stops half-way leaves no half-written table for
// the next build to take as complete.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

// The generator's name, for its messages: each generator defines it.
extern const char* const kTableGenerator;

[[noreturn]] inline void Fail(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", kTableGenerator, message.c_str());
    std::exit(1);
}

// "decl = { 0x..., ... };" sixteen values a line, in hexadecimal as wide as
// the element type.
template <typename T>
void WriteArray(std::string& out, std::string_view decl, const T* values, std::size_t count)
{
    out.append(decl).append(" = {");
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 16 == 0)
            out += "\n   ";
        char hex[16];
        std::snprintf(hex, sizeof hex, " 0x%0*X,", int(2 * sizeof(T)), unsigned(values[i]));
        out += hex;
    }
    out += "\n};\n\n";
}

// Writes text to path.tmp and renames it over path.
inline void WriteTableFile(const std::string& path, const std::string& text)
{
    const std::string tmp = path + ".tmp";
    {
        std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush()) {
            std::remove(tmp.c_str());
            Fail("cannot write " + tmp);
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        Fail("cannot write " + path);
    }
}
