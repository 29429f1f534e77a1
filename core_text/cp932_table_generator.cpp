// Writes the code page's conversion tables as C++ source, measured from the
// C library's iconv "CP932" one character at a time, then overlaid with the
// best-fit rows of the table file named on the command line, if any (Windows'
// own Unicode-to-CP932 mappings to a similar character, and the single bytes
// that it round-trips through a code point of their own). The second output
// holds what follows from those tables for single characters: each CP932
// character's UTF-8 as the decoder gives it, and which code points come
// back from CP932 as themselves.
//
//   tintwr_cp932_tablegen OUTPUT.inc CHARS_OUTPUT.inc [BEST_FIT.tsv]

#include "core_text/table_writer.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <string>
#include <vector>

const char* const kTableGenerator = "tintwr_cp932_tablegen";

namespace {

constexpr std::uint16_t kNone = 0xFFFF;
// A character that the C library's conversion drops without a trace.
constexpr std::uint16_t kDropped = 0xFFFE;
// What the decoder gives for a code without a character.
constexpr std::uint16_t kReplacement = 0xFFFD;

bool IsLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

class Iconv
{
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            Fail(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(m_cd); }

    // The whole output of in, or false when iconv stops on it.
    bool Convert(const std::string& in, std::string& out)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buf[64];
        char* inp = const_cast<char*>(in.data());
        std::size_t left = in.size();
        char* outp = buf;
        std::size_t room = sizeof buf;
        if (iconv(m_cd, &inp, &left, &outp, &room) == std::size_t(-1) || left != 0)
            return false;
        if (iconv(m_cd, nullptr, nullptr, &outp, &room) == std::size_t(-1))
            return false;
        out.assign(buf, std::size_t(outp - buf));
        return true;
    }

private:
    iconv_t m_cd;
};

std::string Utf32(std::uint32_t c)
{
    return {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF), char(c >> 24)};
}

// The one code point that bytes decode to, or kNone.
std::uint32_t Decode(Iconv& conv, const std::string& bytes)
{
    std::string out;
    if (!conv.Convert(bytes, out))
        return kNone;
    if (out.size() != 4)
        Fail("a code that decodes to more than one character");
    const std::uint32_t c = std::uint8_t(out[0]) | std::uint32_t(std::uint8_t(out[1])) << 8
        | std::uint32_t(std::uint8_t(out[2])) << 16 | std::uint32_t(std::uint8_t(out[3])) << 24;
    if (c >= 0xFFFF || (c >= 0xD800 && c <= 0xDFFF))
        Fail("a code that decodes outside the Basic Multilingual Plane");
    return c;
}

std::uint16_t Encode(Iconv& conv, std::uint32_t c)
{
    std::string out;
    if (!conv.Convert(Utf32(c), out))
        return kNone;
    if (out.empty())
        return kDropped;
    if (out.size() == 1)
        return std::uint8_t(out[0]);
    if (out.size() == 2 && IsLead(std::uint8_t(out[0])))
        return std::uint16_t(std::uint8_t(out[0]) << 8 | std::uint8_t(out[1]));
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", unsigned(c));
    Fail(std::string("an unexpected byte sequence for ") + hex);
}

struct Tables
{
    std::vector<std::uint16_t> single = std::vector<std::uint16_t>(256, kNone);
    std::vector<std::uint16_t> pairs = std::vector<std::uint16_t>(256 * 256, kNone);
    std::vector<std::uint16_t> fromUnicode = std::vector<std::uint16_t>(0x10000, kNone);
    // The one run of characters beyond the Basic Multilingual Plane that the
    // conversion drops (language tags); none is mapped.
    std::uint32_t droppedFirst = 0;
    std::uint32_t droppedLast = 0;
};

void Measure(Tables& t)
{
    Iconv decoder("UTF-32LE", "CP932");
    for (unsigned b = 0; b < 256; ++b) {
        if (IsLead(b)) {
            for (unsigned trail = 0; trail < 256; ++trail)
                t.pairs[b << 8 | trail] = std::uint16_t(Decode(decoder, {char(b), char(trail)}));
        } else {
            t.single[b] = std::uint16_t(Decode(decoder, {char(b)}));
        }
    }
    Iconv encoder("CP932", "UTF-32LE");
    for (std::uint32_t c = 0; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF) {
            t.fromUnicode[c] = Encode(encoder, c);
            if (t.fromUnicode[c] == kDropped)
                Fail("a character of the Basic Multilingual Plane that encodes to nothing");
        }
    for (std::uint32_t c = 0x10000; c <= 0x10FFFF; ++c) {
        const std::uint16_t code = Encode(encoder, c);
        if (code == kNone)
            continue;
        if (code != kDropped)
            Fail("a character beyond the Basic Multilingual Plane that CP932 holds");
        if (t.droppedLast == 0)
            t.droppedFirst = c;
        else if (t.droppedLast != c - 1)
            Fail("more than one run of characters that encode to nothing");
        t.droppedLast = c;
    }
    for (unsigned c = 0; c < 0x80; ++c)
        if (t.single[c] != c || t.fromUnicode[c] != c)
            Fail("ASCII does not map to itself");
}

std::uint32_t ParseHex(const std::string& s, const std::string& line)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long v = std::strtoul(s.c_str(), &end, 16);
    if (s.empty() || *end != '\0' || errno != 0 || v > 0xFFFF)
        Fail("bad number in best-fit row: " + line);
    return std::uint32_t(v);
}

// Rows: direction ("encode" or "both"), U+XXXX, the CP932 bytes in hex, a
// name. "encode" rows map a character CP932 lacks to bytes; "both" rows
// make a single byte without a character decode to the code point and the
// code point encode back to it.
void ApplyBestFit(Tables& t, const char* path)
{
    std::ifstream in(path);
    if (!in)
        Fail(std::string("cannot read ") + path);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string direction, codePoint, bytes;
        if (!(fields >> direction >> codePoint >> bytes) || codePoint.rfind("U+", 0) != 0)
            Fail("bad best-fit row: " + line);
        const std::uint32_t c = ParseHex(codePoint.substr(2), line);
        const std::uint32_t code = ParseHex(bytes, line);
        if (bytes.size() == 4 ? !IsLead(code >> 8) : bytes.size() != 2)
            Fail("bad CP932 bytes in best-fit row: " + line);
        if (t.fromUnicode[c] != kNone)
            Fail("best-fit row for a character CP932 already holds: " + line);
        if (direction == "both") {
            if (bytes.size() != 2 || IsLead(code) || t.single[code] != kNone)
                Fail("round-trip row for a byte that is not a free single byte: " + line);
            t.single[code] = std::uint16_t(c);
        } else if (direction != "encode") {
            Fail("bad direction in best-fit row: " + line);
        }
        t.fromUnicode[c] = std::uint16_t(code);
        ++rows;
    }
    if (rows == 0)
        Fail(std::string("no best-fit rows in ") + path);
}

// The lead bytes in order, each with the row it has in the pair table.
std::vector<unsigned> LeadBytes()
{
    std::vector<unsigned> leads;
    for (unsigned b = 0; b < 256; ++b)
        if (IsLead(b))
            leads.push_back(b);
    return leads;
}

// One character in UTF-8 as an initializer of Utf8Char: the bytes as a
// string literal (which fills the fourth byte with zero) and their count.
void PutUtf8Char(std::string& out, const std::string& bytes)
{
    out += "{\"";
    for (const char b : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(std::uint8_t(b)));
        out += hex;
    }
    out += "\", " + std::to_string(bytes.size()) + "},";
}

std::string Utf8(std::uint16_t code)
{
    const unsigned c = code == kNone ? kReplacement : code;
    if (c < 0x80)
        return {char(c)};
    if (c < 0x800)
        return {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

// The number of bytes of c in CP932 when it decodes back to c, else 0: the
// encoder writes "?" for a character that it lacks, and the decoder takes a
// lead byte alone (and then its next byte) when the pair is undefined and
// the second byte is no trail byte.
std::uint8_t HeldBytes(const Tables& t, std::uint32_t c)
{
    if (c == '\n')
        return 1;
    const std::uint16_t code = t.fromUnicode[c];
    if (code == kNone)
        return 0;
    std::uint16_t back;
    if (code < 0x100) {
        back = t.single[code];
    } else {
        back = t.pairs[code];
        if (back == kNone && !IsTrail(code & 0xFF))
            return 0;
    }
    if ((back == kNone ? kReplacement : back) != c)
        return 0;
    return code < 0x100 ? 1 : 2;
}

// Every character's UTF-8: a single byte's, and a lead byte's with each
// trail byte, in the lead byte's row (an invalid trail byte, and the last
// row, which the bytes that lead nothing point at, are empty). A lead byte
// and the line feed stand for themselves among the single bytes.
std::string CharTables(const Tables& t)
{
    std::string out = "// Generated by tintwr_cp932_tablegen; do not edit.\n\n";
    out += "const Utf8Char kCp932Utf8Single[256] = {";
    for (unsigned b = 0; b < 256; ++b) {
        out += b % 8 == 0 ? "\n    " : " ";
        PutUtf8Char(out, IsLead(b) || b == '\n' ? std::string(1, char(b)) : Utf8(t.single[b]));
    }
    out += "\n};\n\n";
    const std::vector<unsigned> leads = LeadBytes();
    std::vector<std::uint8_t> rows(256, std::uint8_t(leads.size()));
    for (std::size_t row = 0; row < leads.size(); ++row)
        rows[leads[row]] = std::uint8_t(row);
    WriteArray(out, "const std::uint8_t kCp932Utf8Row[256]", rows.data(), rows.size());
    out += "const Utf8Char kCp932Utf8Double[" + std::to_string(leads.size() + 1) + " * 256] = {";
    for (std::size_t row = 0; row <= leads.size(); ++row)
        for (unsigned trail = 0; trail < 256; ++trail) {
            out += trail % 8 == 0 ? "\n    " : " ";
            PutUtf8Char(out, row < leads.size() && IsTrail(trail) ? Utf8(t.pairs[leads[row] << 8 | trail]) : "");
        }
    out += "\n};\n\n";
    std::vector<std::uint8_t> held(0x10000, 0);
    for (std::uint32_t c = 0; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            held[c] = HeldBytes(t, c);
    WriteArray(out, "const std::uint8_t kCp932HeldBytes[0x10000]", held.data(), held.size());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        Fail("usage: tintwr_cp932_tablegen OUTPUT.inc CHARS_OUTPUT.inc [BEST_FIT.tsv]");
    Tables t;
    Measure(t);
    if (argc == 4)
        ApplyBestFit(t, argv[3]);

    // The pair table holds the 60 lead bytes' rows only.
    std::vector<std::uint16_t> pairs;
    for (const unsigned b : LeadBytes())
        pairs.insert(pairs.end(), t.pairs.begin() + (b << 8), t.pairs.begin() + (b << 8) + 256);

    std::string out = "// Generated by tintwr_cp932_tablegen; do not edit.\n\n";
    WriteArray(out, "const std::uint16_t kCp932SingleByte[256]", t.single.data(), 256);
    WriteArray(out, "const std::uint16_t kCp932DoubleByte[60 * 256]", pairs.data(), pairs.size());
    WriteArray(out, "const std::uint16_t kCp932FromUnicode[0x10000]", t.fromUnicode.data(), 0x10000);
    char dropped[128];
    std::snprintf(dropped, sizeof dropped,
        "const std::uint32_t kCp932DroppedFirst = 0x%x;\nconst std::uint32_t kCp932DroppedLast = 0x%x;\n",
        unsigned(t.droppedFirst), unsigned(t.droppedLast));
    out += dropped;
    WriteTableFile(argv[1], out);
    WriteTableFile(argv[2], CharTables(t));
    return 0;
}
