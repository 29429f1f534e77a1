/*
 * Writes and reads a project record as a byte stream: a five-byte magic, fixed little-endian
 * fields, then a text with a length prefix of variable size. WriteProject builds everything before
 * the text in memory and sends it in one piece. ReadProject checks the magic, overlays the fixed
 * fields on the record's present values and leaves the text to ReadCountedText. That reader also
 * accepts a UTF-16 form, which the writer does not produce.
 */
#include "core_project/project_codec.h"

#include "core_text/code_page.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

void AppendLE16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    std::uint8_t b[2];
    PutLE16(b, v);
    out.insert(out.end(), b, b + 2);
}

void AppendLE32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    std::uint8_t b[4];
    PutLE32(b, v);
    out.insert(out.end(), b, b + 4);
}

// The length takes 1, 3 or 7 bytes: 5 gives 05, 300 gives FF 2C 01, and 70000 gives FF FF FF 70 11
// 01 00. 0xFFFE must not appear as a 16-bit length because the reader takes it for the wide-text
// marker, so 65534 already uses the long form. The caller ensures that n fits 32 bits.
void AppendCountPrefix(std::vector<std::uint8_t>& out, std::size_t n)
{
    if (n < 0xFF) {
        out.push_back(std::uint8_t(n));
    } else if (n < 0xFFFE) {
        out.push_back(0xFF);
        AppendLE16(out, std::uint16_t(n));
    } else {
        out.push_back(0xFF);
        AppendLE16(out, 0xFFFF);
        AppendLE32(out, std::uint32_t(n));
    }
}

// Reads n bytes into a buffer that grows only as the data arrives, so that
// a stream of unknown size cannot make it allocate for a length it lacks.
bool ReadBytes(ByteStream& in, std::uint64_t n, std::string& out)
{
    // Where the stream knows its size, a length beyond its end is refused before anything is
    // allocated.
    if (auto remaining = in.Remaining(); remaining && n > *remaining)
        return false;
    // Keeps the casts to size_t below from cutting off a 64-bit length.
    if (n > out.max_size())
        return false;
    std::string buf;
    if (in.Remaining()) {
        buf.resize(std::size_t(n));
        if (!in.ReadExact(buf.data(), buf.size()))
            return false;
    } else {
        // Doubling steps keep the reading linear in the length.
        std::size_t chunk = 64 * 1024;
        while (buf.size() < n) {
            // The last step is cut to what is missing: 200 KiB is read as 64, 128 and 8 KiB.
            std::size_t want = std::size_t(std::min<std::uint64_t>(chunk, n - buf.size()));
            std::size_t at = buf.size();
            buf.resize(at + want);
            if (!in.ReadExact(buf.data() + at, want))
                return false;
            chunk *= 2;
        }
    }
    // The caller's string is replaced only after all bytes have arrived, so a failed read leaves
    // it as it was.
    out = std::move(buf);
    return true;
}

bool ReadLE16(ByteStream& in, std::uint16_t& v)
{
    std::uint8_t b[2];
    if (!in.ReadExact(b, 2))
        return false;
    v = GetLE16(b);
    return true;
}

bool ReadLE32(ByteStream& in, std::uint32_t& v)
{
    std::uint8_t b[4];
    if (!in.ReadExact(b, 4))
        return false;
    v = GetLE32(b);
    return true;
}

// Undoes AppendCountPrefix and also accepts wide text. FF FE FF 02 sets wide, goes round the loop
// once more, takes 2 as the length and then reads four bytes as two UTF-16 units. On failure text
// keeps its old value.
bool ReadCountedText(ByteStream& in, std::string& text)
{
    bool wide = false;
    std::uint64_t length = 0;
    for (;;) {
        std::uint8_t b;
        if (!in.ReadExact(&b, 1))
            return false;
        if (b < 0xFF) {
            length = b;
            break;
        }
        std::uint16_t w;
        if (!ReadLE16(in, w))
            return false;
        if (w == 0xFFFE) {
            // A second marker where the wide text's length belongs.
            if (wide)
                return false;
            wide = true;
            continue;
        }
        if (w == 0xFFFF) {
            std::uint32_t d;
            if (!ReadLE32(in, d))
                return false;
            length = d;
        } else {
            length = w;
        }
        break;
    }
    if (length == 0) {
        text.clear();
        return true;
    }
    std::string bytes;
    // The wide length counts 16-bit units, not bytes; it is held in 64 bits, so doubling even the
    // largest 32-bit length cannot overflow.
    if (!ReadBytes(in, wide ? length * 2 : length, bytes))
        return false;
    if (!wide) {
        text = std::move(bytes);
        return true;
    }
    std::u16string utf16(std::size_t(length), u'\0');
    // The units are assembled from byte pairs, so the result does not depend on the machine's byte
    // order.
    for (std::size_t i = 0; i < utf16.size(); ++i)
        utf16[i] = char16_t(GetLE16(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2 * i));
    text = Cp932FromUtf16(utf16);
    return true;
}

} // namespace

void WriteProject(const ProjectRecord& record, ByteStream& out)
{
    // The prefix holds at most 32 bits; checking first means nothing has been written when this
    // throws.
    if (record.text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("project text longer than 4 GiB");
    std::vector<std::uint8_t> head(std::begin(kProjectMagic), std::end(kProjectMagic));
    // The 7 is the longest count prefix: the FF byte, two bytes of FFFF and the four-byte length.
    head.reserve(kProjectFixedSize + 7);
    for (COLORREF c : record.corners)
        AppendLE32(head, c);
    auto font = LogFontToBytes(record.font);
    head.insert(head.end(), font.begin(), font.end());
    AppendLE32(head, record.background);
    AppendCountPrefix(head, record.text.size());
    out.Write(head.data(), head.size());
    if (!record.text.empty())
        out.Write(record.text.data(), record.text.size());
}

ReadOutcome ReadProject(ByteStream& in, ProjectRecord& record)
{
    std::uint8_t magic[5];
    std::size_t got = in.Read(magic, 5);
    // Comparing just the bytes that arrived separates a cut-off stream from a foreign one: an
    // empty stream or a correct beginning of the magic passes here and is reported as DataEnded
    // below.
    if (std::memcmp(magic, kProjectMagic, got) != 0)
        return ReadOutcome::WrongMagic;
    if (got < 5)
        return ReadOutcome::DataEnded;

    // The fixed fields as the bytes they are stored as, so that a short read
    // overwrites only the bytes that arrived.
    std::uint8_t fixed[kProjectFixedSize - 5];
    for (std::size_t i = 0; i < 4; ++i)
        PutLE32(fixed + 4 * i, record.corners[i]);
    auto font = LogFontToBytes(record.font);
    std::memcpy(fixed + 16, font.data(), font.size());
    PutLE32(fixed + 76, record.background);

    // If six bytes arrive, the first corner and the low two bytes of the second are new, and the
    // rest keeps the values put there above.
    got = in.Read(fixed, sizeof fixed);
    // The fields are taken over before the length is checked, so the record receives partial data
    // even when the outcome is DataEnded.
    for (std::size_t i = 0; i < 4; ++i)
        record.corners[i] = GetLE32(fixed + 4 * i);
    record.font = LogFontFromBytes(fixed + 16);
    record.background = GetLE32(fixed + 76);
    if (got < sizeof fixed)
        return ReadOutcome::DataEnded;

    return ReadCountedText(in, record.text) ? ReadOutcome::Read : ReadOutcome::DataEnded;
}

const char* ReadOutcomeName(ReadOutcome outcome)
{
    switch (outcome) {
    case ReadOutcome::Read: return "read";
    case ReadOutcome::WrongMagic: return "wrong magic";
    case ReadOutcome::DataEnded: break;
    }
    // Serves DataEnded and also any value outside the enumeration, so the result is never null.
    return "data ended";
}
