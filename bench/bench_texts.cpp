/*
 * Makes repeatable pseudo-random CP932 texts. MakeBenchLines seeds one generator from the kind and
 * AddWord draws from it, so adding or reordering a draw changes every later word. MakeBenchText
 * trims the last of those lines and joins them.
 */
#include "bench/bench_texts.h"

#include "core_text/code_page.h"

#include <random>

namespace {

// A few hiragana, kanji and punctuation marks in CP932 (two bytes each),
// among them trail bytes that are ASCII values such as 0x5C and 0x40.
const char* const kJapanese[] = {
    "\x82\xA0",
    "\x82\xA2",
    "\x82\xA4",
    "\x82\xA9",
    "\x82\xB5",
    "\x82\xC9",
    "\x82\xF0",
    "\x82\xF1",
    "\x93\xFA",
    "\x96\x7B",
    "\x8C\xEA",
    "\x95\x5C",
    "\x83\x5C",
    "\x8E\x9A",
    "\x81\x41",
    "\x81\x42",
    "\xE0\x40",
    "\x88\xEA",
};
const char kAscii[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

void AddWord(std::string& line, TextKind kind, std::mt19937& rng)
{
    // 0 is ASCII, 1 Japanese, 2 katakana; a mixed text picks anew for each word.
    int pick = kind == TextKind::Mixed ? int(rng() % 3) : kind == TextKind::Japanese ? 1 : 0;
    int len = 2 + int(rng() % 7);
    for (int k = 0; k < len; ++k) {
        // The - 1 keeps the string's closing NUL out of the draw.
        if (pick == 0)
            line += kAscii[rng() % (sizeof kAscii - 1)];
        else if (pick == 1)
            line += kJapanese[rng() % std::size(kJapanese)];
        else
            line += char(0xA1 + rng() % 63); // half-width katakana
    }
    if (kind != TextKind::Japanese) {
        // Now and then a character that the tags escape.
        std::uint32_t r = rng() % 64;
        line += r == 0 ? '&' : r == 1 ? '<' : r == 2 ? '"' : ' ';
    }
}

} // namespace

const char* TextKindName(TextKind kind)
{
    switch (kind) {
    case TextKind::Ascii: return "ascii";
    case TextKind::Japanese: return "japanese";
    case TextKind::Mixed: return "mixed";
    }
    return "";
}

std::vector<std::string> MakeBenchLines(TextKind kind, std::size_t bytes)
{
    std::mt19937 rng(unsigned(kind) * 7919u + 1u);
    std::vector<std::string> lines;
    std::size_t total = 0;
    while (total < bytes) {
        std::string line;
        // Gives 40 to 120; the last word may carry the line past it.
        std::size_t target = 40 + rng() % 81;
        while (line.size() < target)
            AddWord(line, kind, rng);
        // Cuts the last line to what is left. For 100 bytes, a first line of 90 makes total 92, so
        // a second of 50 is cut to 8. The cut may split a two-byte character.
        if (total + line.size() > bytes)
            line.resize(bytes - total > 0 ? bytes - total : 1);
        total += line.size() + 2; // and its CR LF in the edit control
        lines.push_back(std::move(line));
    }
    return lines;
}

std::size_t TotalBytes(const std::vector<std::string>& lines)
{
    // Line ends are not counted, unlike in MakeBenchLines.
    std::size_t n = 0;
    for (const auto& l : lines)
        n += l.size();
    return n;
}

std::string MakeBenchText(TextKind kind, std::size_t bytes)
{
    std::vector<std::string> lines = MakeBenchLines(kind, bytes);
    // Drops bytes until the line survives the trip through UTF-8 and back. bytes must be above 0,
    // or there is no last line.
    while (!lines.back().empty() && Cp932FromUtf8(Utf8FromCp932(lines.back())) != lines.back())
        lines.back().pop_back();
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += "\r\n";
        text += line;
    }
    return text;
}
