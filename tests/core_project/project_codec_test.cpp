/*
 * These tests check the project file format in both directions: records are written to a memory
 * stream and compared with known bytes, and bytes are read back and compared with known records. A
 * file is 85 bytes of fixed fields, starting with a five-byte magic, followed by a text with a
 * length prefix. Most hand-made inputs therefore join the fixed part of a written record to a text
 * tail chosen by the test. The failure tests also check what the reader leaves in the record and
 * how far it has moved in the stream.
 */
#include "core_os/file_stream.h"
#include "core_project/project_codec.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty result and no error here, so callers must compare
// the contents or check the size.
Bytes FixtureBytes(const std::string& name)
{
    // Binary mode keeps the CR and LF bytes of the text as they are on every platform.
    std::ifstream in(std::string(TINTWR_TEST_DATA_DIR) + "/project/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The record that the fixtures in tests/data/project hold.
ProjectRecord FixtureRecord(std::string text)
{
    ProjectRecord r;
    r.corners = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    r.font.lfHeight = -16;
    r.font.lfCharSet = 1;
    r.font.setFaceName("Arial");
    r.background = 0x123456;
    r.text = std::move(text);
    return r;
}

Bytes Written(const ProjectRecord& r)
{
    MemoryStream out;
    WriteProject(r, out);
    return out.Data();
}

// Compares field by field, so that a failure names the field that differs.
void ExpectSameRecord(const ProjectRecord& a, const ProjectRecord& b)
{
    EXPECT_EQ(a.corners, b.corners);
    EXPECT_EQ(a.font, b.font);
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.text, b.text);
}

// A stream that cannot tell how much data is left, as a pipe.
class UnsizedStream : public MemoryStream
{
public:
    using MemoryStream::MemoryStream;
    // Without a known size the reader cannot compare an announced length with what is left, and
    // has to find the end by reading.
    std::optional<std::uint64_t> Remaining() const override { return std::nullopt; }
};

// The fixed fields alone: a record with empty text ends in a single zero length byte, and dropping
// it leaves 85 bytes to which a test can add its own prefix.
Bytes Header()
{
    Bytes b = Written(FixtureRecord(""));
    b.pop_back();
    return b;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ProjectCodec, WritesTheFixturesByteForByte)
{
    EXPECT_EQ(Written(FixtureRecord("")), FixtureBytes("empty.twr"));
    EXPECT_EQ(Written(FixtureRecord("")).size(), 86u);
    EXPECT_EQ(Written(FixtureRecord("ab\r\n\x82\xa0")), FixtureBytes("two_lines.twr"));
}

TEST(ProjectCodec, ReadsTheFixturesFromFiles)
{
    struct
    {
        const char* file;
        const char* text;
    } cases[] = {
        {"empty.twr", ""},
        {"two_lines.twr", "ab\r\n\x82\xa0"},
        // UTF-16 "あa" and a character outside CP932, which becomes "?".
        {"wide.twr",
            "\x82\xa0"
            "a?"},
    };
    for (auto c : cases) {
        // Reads through the file stream, where most other tests use memory.
        FileReadStream in(std::string(TINTWR_TEST_DATA_DIR) + "/project/" + c.file);
        ProjectRecord r;
        ASSERT_EQ(ReadProject(in, r), ReadOutcome::Read) << c.file;
        ExpectSameRecord(r, FixtureRecord(c.text));
    }
}

TEST(ProjectCodec, CountedStringPrefixLimits)
{
    struct
    {
        std::size_t n;
        // Lengths up to 254 take one byte. From 255 on, FF comes first and then 16 bits, low byte
        // first, so 65533 (0xFFFD) is FF FD FF. In that form 65534 would be FF FE FF, the marker
        // of wide text, so it already takes the 32-bit form after FF FF FF. 70000 is 0x11170,
        // stored as 70 11 01 00.
        Bytes prefix;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        ProjectRecord r = FixtureRecord(std::string(c.n, 'x'));
        Bytes b = Written(r);
        ASSERT_EQ(b.size(), kProjectFixedSize + c.prefix.size() + c.n) << c.n;
        // The prefix starts at offset 85, right after the fixed fields.
        EXPECT_EQ(Bytes(b.begin() + 85, b.begin() + 85 + std::ptrdiff_t(c.prefix.size())), c.prefix) << c.n;

        MemoryStream in(b);
        ProjectRecord back;
        ASSERT_EQ(ReadProject(in, back), ReadOutcome::Read) << c.n;
        ExpectSameRecord(back, r);
    }
}

TEST(ProjectCodec, RoundTripKeepsEveryByte)
{
    ProjectRecord r;
    // Values that a reader or writer might be tempted to tidy up: colours with a non-zero high
    // byte, the smallest possible height, and an italic flag that is neither 0 nor 1.
    r.corners = {0x01020304, 0xFF000000, 0, 0x00ABCDEF};
    r.font.lfHeight = -2147483647 - 1;
    r.font.lfWeight = 700;
    r.font.lfItalic = 255;
    r.font.lfPitchAndFamily = 0x31;
    // Fills the whole face name and leaves no terminating zero, so the codec must treat it as a
    // fixed array and not as a C string.
    std::memset(r.font.lfFaceName, 0xE9, LF_FACESIZE);
    r.background = 0xFFFFFFFF;
    // Runs through all 256 byte values, zero included, and then 0 to 43 again. At 300 bytes the
    // text also needs the 16-bit prefix.
    for (int i = 0; i < 300; ++i)
        r.text += char(i);
    MemoryStream in(Written(r));
    ProjectRecord back;
    ASSERT_EQ(ReadProject(in, back), ReadOutcome::Read);
    ExpectSameRecord(back, r);
}

TEST(ProjectCodec, ReadsHandMadeTextPrefixes)
{
    struct
    {
        const char* name;
        // The bytes after the fixed fields. A longer prefix than the length needs is accepted.
        // After the marker FF FE FF the length counts 16-bit characters, so 2 is followed by four
        // bytes: 42 30 for U+3042 and 7A 00 for z. A second marker is not skipped: as a length it
        // would announce 65534 characters, with only three bytes left.
        Bytes tail;
        ReadOutcome outcome;
        std::string text;
    } cases[] = {
        {"16-bit prefix below 255", {0xFF, 0x05, 0x00, 'h', 'e', 'l', 'l', 'o'}, ReadOutcome::Read, "hello"},
        {"32-bit prefix of a short text", {0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 'a', 'b'}, ReadOutcome::Read, "ab"},
        {"bytes after the text ignored", {2, 'a', 'b', 'c', 0xFF}, ReadOutcome::Read, "ab"},
        {"wide text", {0xFF, 0xFE, 0xFF, 2, 0x42, 0x30, 'z', 0}, ReadOutcome::Read, "\x82\xa0z"},
        {"wide text, 16-bit length", {0xFF, 0xFE, 0xFF, 0xFF, 1, 0, 'q', 0}, ReadOutcome::Read, "q"},
        {"unpaired surrogate", {0xFF, 0xFE, 0xFF, 2, 0x00, 0xD8, 'z', 0}, ReadOutcome::Read, "?z"},
        {"wide empty text", {0xFF, 0xFE, 0xFF, 0}, ReadOutcome::Read, ""},
        {"second wide marker", {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 1, 'q', 0}, ReadOutcome::DataEnded, "keep"},
        {"ends inside the text", {5, 'a', 'b'}, ReadOutcome::DataEnded, "keep"},
        {"wide text short by one byte", {0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b'}, ReadOutcome::DataEnded, "keep"},
        {"ends inside a 16-bit prefix", {0xFF, 0x05}, ReadOutcome::DataEnded, "keep"},
        {"ends inside a 32-bit prefix", {0xFF, 0xFF, 0xFF, 1, 0}, ReadOutcome::DataEnded, "keep"},
        {"no prefix", {}, ReadOutcome::DataEnded, "keep"},
    };
    for (const auto& c : cases) {
        // Both kinds of stream must give the same outcome, whether the reader can check the length
        // beforehand or runs into the end.
        for (bool sized : {true, false}) {
            Bytes data = Concat(Header(), c.tail);
            std::unique_ptr<MemoryStream> in
                = sized ? std::make_unique<MemoryStream>(data) : std::make_unique<UnsizedStream>(data);
            ProjectRecord r;
            // Failed rows expect this text back, even where part of the new text was present: the
            // reader must not store an incomplete one.
            r.text = "keep";
            EXPECT_EQ(ReadProject(*in, r), c.outcome) << c.name;
            EXPECT_EQ(r.text, c.text) << c.name;
        }
    }
}

TEST(ProjectCodec, HugeLengthEndsWithoutAllocating)
{
    // 0xFFFFFFFF bytes, or as many 16-bit characters, announced by a
    // 100-byte file: the reader must answer at once (under the sanitizers a
    // 4 or 8 GiB allocation fails the test).
    for (Bytes prefix : {Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
             Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}) {
        Bytes data = Concat(Header(), prefix);
        // Pads with a few bytes of text, 8 after the first prefix and 5 after the second, so the
        // data ends inside the text and not at its start.
        data.resize(100, 'x');
        MemoryStream sized(data);
        ProjectRecord r;
        EXPECT_EQ(ReadProject(sized, r), ReadOutcome::DataEnded);
        UnsizedStream unsized(data);
        // Here the length cannot be refused beforehand, so the reader must not reserve room for
        // all of it before the bytes arrive.
        EXPECT_EQ(ReadProject(unsized, r), ReadOutcome::DataEnded);
    }
}

TEST(ProjectCodec, EveryTruncationEndsTheData)
{
    const Bytes full = FixtureBytes("two_lines.twr");
    // Also guards the loop: an unreadable fixture would be empty, and the loop would then pass
    // without checking anything. The 92 bytes are 85 fixed, 1 of prefix and 6 of text.
    ASSERT_EQ(full.size(), 92u);
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        MemoryStream in(Bytes(full.begin(), full.begin() + std::ptrdiff_t(cut)));
        ProjectRecord r;
        EXPECT_EQ(ReadProject(in, r), ReadOutcome::DataEnded) << "cut at " << cut;
    }
}

TEST(ProjectCodec, ShortFixedFieldsKeepTheRestOfTheirBytes)
{
    const Bytes full = FixtureBytes("empty.twr");
    ProjectRecord r;
    r.corners = {0xAAAAAAAA, 0xBBBBBBBB, 0xCCCCCCCC, 0xDDDDDDDD};
    r.background = 0xEEEEEEEE;
    r.font.lfHeight = 0x11111111;
    // The magic, the first colour and two bytes of the second.
    MemoryStream in(Bytes(full.begin(), full.begin() + 11));
    EXPECT_EQ(ReadProject(in, r), ReadOutcome::DataEnded);
    EXPECT_EQ(r.corners[0], 0x000000FFu);
    // The second colour is stored as 00 FF 00 00. Only its first two bytes arrive and replace the
    // low half of 0xBBBBBBBB, while the high half keeps its old value.
    EXPECT_EQ(r.corners[1], 0xBBBBFF00u);
    EXPECT_EQ(r.corners[2], 0xCCCCCCCCu);
    EXPECT_EQ(r.font.lfHeight, 0x11111111);
    EXPECT_EQ(r.background, 0xEEEEEEEEu);
}

TEST(ProjectCodec, WrongMagicReadsNothingMore)
{
    const Bytes full = FixtureBytes("empty.twr");
    for (std::size_t at = 0; at < 5; ++at) {
        Bytes bad = full;
        // Flips one bit in each of the five magic bytes in turn, so none of them can go unchecked.
        bad[at] ^= 0x01;
        MemoryStream in(bad);
        ProjectRecord r;
        r.text = "keep";
        EXPECT_EQ(ReadProject(in, r), ReadOutcome::WrongMagic) << at;
        // All five bytes are consumed wherever the wrong one stands, and nothing after them.
        EXPECT_EQ(in.Remaining(), full.size() - 5) << at;
        EXPECT_EQ(r.text, "keep");
    }
    struct
    {
        // A wrong byte outranks a short file: "TW" is a correct start that ends too early, but
        // "TX" is already wrong. The complete magic is built with an explicit length of 5, because
        // its last byte is zero and a plain literal would lose it.
        std::string data;
        ReadOutcome outcome;
    } shortFiles[] = {
        {"", ReadOutcome::DataEnded},
        {"TW", ReadOutcome::DataEnded},
        {std::string("TWRF\0", 5), ReadOutcome::DataEnded},
        {"TX", ReadOutcome::WrongMagic},
        {"TWRF\x01", ReadOutcome::WrongMagic},
        {"x", ReadOutcome::WrongMagic},
    };
    for (const auto& c : shortFiles) {
        MemoryStream in(c.data);
        ProjectRecord r;
        EXPECT_EQ(ReadProject(in, r), c.outcome) << c.data;
    }
}

TEST(ProjectCodec, OutcomeNames)
{
    EXPECT_STREQ(ReadOutcomeName(ReadOutcome::Read), "read");
    EXPECT_STREQ(ReadOutcomeName(ReadOutcome::WrongMagic), "wrong magic");
    EXPECT_STREQ(ReadOutcomeName(ReadOutcome::DataEnded), "data ended");
}

} // namespace
