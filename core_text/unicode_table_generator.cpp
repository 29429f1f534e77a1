// Writes the Unicode properties that text segmentation and display width
// need as C++ source, read from the Unicode Character Database's own files:
// the grapheme cluster break property, Extended_Pictographic and the East
// Asian width (Wide and Fullwidth). One byte per code point, in a two-stage
// table of 128-code-point blocks of which each distinct block is kept once.
//
//   tintwr_unicode_tablegen OUTPUT.inc EastAsianWidth.txt GraphemeBreakProperty.txt emoji-data.txt

#include "core_text/table_writer.h"
#include "core_text/unicode_properties.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

const char* const kTableGenerator = "tintwr_unicode_tablegen";

namespace {

constexpr std::uint32_t kCodePoints = 0x110000;

std::string Trim(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::uint32_t ParseCodePoint(const std::string& s, const std::string& line)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str(), &end, 16);
    if (s.empty() || *end != '\0' || v >= kCodePoints)
        Fail("bad code point in: " + line);
    return std::uint32_t(v);
}

struct Row
{
    std::uint32_t first, last;
    std::string value;
};

// The rows of a property file: "XXXX..YYYY ; value # comment". The
// "@missing" lines give defaults; they come first in the result, in the
// order of the file, so that the explicit rows override them.
struct PropertyFile
{
    std::string version; // such as "15.0.0"
    std::vector<Row> rows;
};

PropertyFile Read(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        Fail("cannot read " + path);
    PropertyFile file;
    std::vector<Row> missing;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // The version is in the first line's file name ("# Name-15.0.0.txt"),
        // or for the emoji data in a line of its own ("Emoji Version 15.0").
        if (first) {
            first = false;
            const std::size_t dash = line.rfind('-'), dot = line.rfind(".txt");
            if (line.rfind("# ", 0) == 0 && dash != std::string::npos && dot != std::string::npos && dot > dash + 1
                && std::isdigit(static_cast<unsigned char>(line[dash + 1])))
                file.version = line.substr(dash + 1, dot - dash - 1);
        }
        if (const std::size_t at = line.find("Emoji Version "); file.version.empty() && at != std::string::npos) {
            std::istringstream words(line.substr(at + 14));
            words >> file.version;
        }
        std::string body = line;
        bool isMissing = false;
        if (const std::size_t at = line.find("# @missing:"); at == 0) {
            body = line.substr(11);
            isMissing = true;
        } else if (const std::size_t hash = line.find('#'); hash != std::string::npos) {
            body = line.substr(0, hash);
        }
        body = Trim(body);
        if (body.empty())
            continue;
        const std::size_t semi = body.find(';');
        if (semi == std::string::npos)
            Fail("no ';' in: " + line);
        const std::string range = Trim(body.substr(0, semi));
        const std::string value = Trim(body.substr(semi + 1));
        const std::size_t dots = range.find("..");
        Row row;
        row.first = ParseCodePoint(range.substr(0, dots), line);
        row.last = dots == std::string::npos ? row.first : ParseCodePoint(range.substr(dots + 2), line);
        row.value = value;
        if (row.last < row.first)
            Fail("bad range in: " + line);
        (isMissing ? missing : file.rows).push_back(row);
    }
    if (file.rows.empty())
        Fail("no rows in " + path);
    file.rows.insert(file.rows.begin(), missing.begin(), missing.end());
    return file;
}

const std::map<std::string, GraphemeBreak> kBreakValues = {
    {"Other", GraphemeBreak::Other},
    {"CR", GraphemeBreak::CR},
    {"LF", GraphemeBreak::LF},
    {"Control", GraphemeBreak::Control},
    {"Extend", GraphemeBreak::Extend},
    {"ZWJ", GraphemeBreak::ZWJ},
    {"Regional_Indicator", GraphemeBreak::RegionalIndicator},
    {"Prepend", GraphemeBreak::Prepend},
    {"SpacingMark", GraphemeBreak::SpacingMark},
    {"L", GraphemeBreak::L},
    {"V", GraphemeBreak::V},
    {"T", GraphemeBreak::T},
    {"LV", GraphemeBreak::LV},
    {"LVT", GraphemeBreak::LVT},
};

std::vector<std::uint8_t> Properties(const PropertyFile& width, const PropertyFile& breaks, const PropertyFile& emoji)
{
    std::vector<std::uint8_t> props(kCodePoints, 0);
    std::vector<std::uint8_t> wide(kCodePoints, 0);
    for (const Row& r : width.rows) {
        static const std::map<std::string, bool> kWidths
            = {{"A", false}, {"F", true}, {"H", false}, {"N", false}, {"Na", false}, {"W", true}, {"Neutral", false},
                {"Wide", true}, {"Fullwidth", true}, {"Ambiguous", false}, {"Halfwidth", false}, {"Narrow", false}};
        const auto it = kWidths.find(r.value);
        if (it == kWidths.end())
            Fail("unknown East Asian width " + r.value);
        for (std::uint32_t c = r.first; c <= r.last; ++c)
            wide[c] = it->second ? 1 : 0;
    }
    for (const Row& r : breaks.rows) {
        const auto it = kBreakValues.find(r.value);
        if (it == kBreakValues.end())
            Fail("unknown grapheme cluster break " + r.value);
        for (std::uint32_t c = r.first; c <= r.last; ++c)
            props[c] = std::uint8_t(it->second);
    }
    int pictographs = 0;
    for (const Row& r : emoji.rows)
        if (r.value == "Extended_Pictographic")
            for (std::uint32_t c = r.first; c <= r.last; ++c, ++pictographs)
                props[c] |= kExtendedPictographic;
    if (pictographs == 0)
        Fail("no Extended_Pictographic rows in the emoji data");
    for (std::uint32_t c = 0; c < kCodePoints; ++c)
        if (wide[c])
            props[c] |= kWide;
    return props;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        Fail("usage: tintwr_unicode_tablegen OUTPUT.inc EastAsianWidth.txt GraphemeBreakProperty.txt emoji-data.txt");
    const PropertyFile width = Read(argv[2]);
    const PropertyFile breaks = Read(argv[3]);
    const PropertyFile emoji = Read(argv[4]);
    // The emoji data gives only the major and minor version.
    if (width.version.empty() || width.version != breaks.version || emoji.version.empty()
        || width.version.rfind(emoji.version, 0) != 0)
        Fail("the data files are of different versions: " + width.version + ", " + breaks.version + ", "
            + emoji.version);
    const std::vector<std::uint8_t> props = Properties(width, breaks, emoji);

    std::vector<std::uint16_t> index;
    std::vector<std::uint8_t> blocks;
    // Blocks of a fixed size as keys: GCC 12 at -O3 cannot see that two
    // vectors compared are of a sane length and warns of the comparison.
    using Block = std::array<std::uint8_t, kUnicodeBlockSize>;
    std::map<Block, unsigned> seen;
    for (std::uint32_t at = 0; at < kCodePoints; at += kUnicodeBlockSize) {
        Block block;
        std::copy_n(props.begin() + at, kUnicodeBlockSize, block.begin());
        const auto [it, added] = seen.emplace(block, unsigned(seen.size()));
        if (added)
            blocks.insert(blocks.end(), block.begin(), block.end());
        index.push_back(std::uint16_t(it->second));
    }
    if (seen.size() > 0xFFFF)
        Fail("too many distinct blocks");

    std::string out = "// Generated by tintwr_unicode_tablegen from the Unicode Character Database " + width.version
        + "; do not edit.\n\n";
    out += "const char kUnicodeVersion[] = \"" + width.version + "\";\n\n";
    WriteArray(out, "const std::uint16_t kUnicodeBlockIndex[" + std::to_string(index.size()) + "]", index.data(),
        index.size());
    WriteArray(
        out, "const std::uint8_t kUnicodeBlocks[" + std::to_string(blocks.size()) + "]", blocks.data(), blocks.size());
    WriteTableFile(argv[1], out);
    return 0;
}
