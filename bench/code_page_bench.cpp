// The code page's conversions in every direction (CP932 to UTF-8 and UTF-16,
// and back) on texts of 1 MB and 16 MB: ASCII, Japanese, mixed, and a tags
// text (markup around mixed text, as the tags and the page are). Three
// subjects: the whole-text functions the program calls, the piece-at-a-time
// functions into a reused 64 KB buffer (a stream to a file), and the C
// library's iconv that the converter replaced. Every iteration also copies
// the conversion's input with memcpy into a buffer that is already mapped,
// before the conversion in one iteration and after it in the next, so both
// rates meet the same load on the machine and the same state of the cache;
// the summary gives the rate of input bytes converted as a ratio to
// memcpy's. The whole-text functions return a new string each time; with
// freed blocks kept for reuse (below) it lies in memory as warm as the
// copy's buffer.

#include "bench/bench_texts.h"
#include "bench/heap_reuse.h"
#include "bench/ratio_reporter.h"
#include "core_gradient/tags_text.h"
#include "core_text/code_page.h"
#include "support/iconv_code_page.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

struct Sized
{
    const char* name;
    std::size_t bytes;
};
const Sized kSizes[] = {{"1MB", 1024 * 1024}, {"16MB", 16 * 1024 * 1024}};

enum class Kind { Ascii, Japanese, Mixed, Tags };
const Kind kKinds[] = {Kind::Ascii, Kind::Japanese, Kind::Mixed, Kind::Tags};

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Ascii: return "ascii";
    case Kind::Japanese: return "japanese";
    case Kind::Mixed: return "mixed";
    case Kind::Tags: return "tags";
    }
    return "";
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string MakeCp932(Kind kind, std::size_t bytes)
{
    std::string text;
    if (kind == Kind::Tags) {
        const std::array<COLORREF, 4> corners = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 64)};
        text = BuildTagsText(MakeBenchLines(TextKind::Mixed, bytes / 20 + 1), corners);
    } else {
        const TextKind k = kind == Kind::Ascii ? TextKind::Ascii
            : kind == Kind::Japanese           ? TextKind::Japanese
                                               : TextKind::Mixed;
        text = Joined(MakeBenchLines(k, bytes));
    }
    // Cut at a character boundary near the size.
    std::size_t end = 0;
    while (end < text.size() && end < bytes)
        end += IsDBCSLeadByte(std::uint8_t(text[end])) ? 2 : 1;
    text.resize(std::min(end, text.size()));
    return text;
}

// The texts of one kind and size in all three encodings, made once.
struct Texts
{
    std::string cp932;
    std::string utf8;
    std::u16string utf16;
};

const Texts& GetTexts(Kind kind, const Sized& size)
{
    static std::map<std::string, std::unique_ptr<Texts>> cache;
    auto& slot = cache[std::string(KindName(kind)) + size.name];
    if (!slot) {
        slot = std::make_unique<Texts>();
        slot->cp932 = MakeCp932(kind, size.bytes);
        slot->utf8 = Utf8FromCp932(slot->cp932);
        slot->utf16 = Utf16FromCp932(slot->cp932);
    }
    return *slot;
}

enum class Direction { Utf8FromCp932, Utf16FromCp932, Cp932FromUtf8, Cp932FromUtf16 };
const Direction kDirections[]
    = {Direction::Utf8FromCp932, Direction::Utf16FromCp932, Direction::Cp932FromUtf8, Direction::Cp932FromUtf16};

const char* DirectionName(Direction d)
{
    switch (d) {
    case Direction::Utf8FromCp932: return "cp932_to_utf8";
    case Direction::Utf16FromCp932: return "cp932_to_utf16";
    case Direction::Cp932FromUtf8: return "utf8_to_cp932";
    case Direction::Cp932FromUtf16: return "utf16_to_cp932";
    }
    return "";
}

enum class Subject { Whole, Pieces, Iconv };
const Subject kSubjects[] = {Subject::Whole, Subject::Pieces, Subject::Iconv};

const char* SubjectName(Subject s)
{
    switch (s) {
    case Subject::Whole: return "whole";
    case Subject::Pieces: return "pieces";
    case Subject::Iconv: return "iconv";
    }
    return "";
}

constexpr std::size_t kPiece = 64 * 1024;

// Converts piece by piece into one buffer, as a stream to a file would.
template <typename In, typename Out, typename Step>
std::size_t InPieces(std::basic_string_view<In> in, std::vector<Out>& buf, Step step)
{
    std::size_t written = 0;
    while (!in.empty()) {
        const auto piece = in.substr(0, kPiece);
        const CodePageStep r = step(piece, buf.data(), piece.size() == in.size());
        benchmark::DoNotOptimize(buf.data());
        written += r.written;
        in.remove_prefix(r.read);
    }
    return written;
}

// One conversion of the text; the number of output units.
std::size_t Convert(Direction d, Subject s, const Texts& t)
{
    static std::vector<char> buf8(MaxUtf8FromCp932(kPiece));
    static std::vector<char16_t> buf16(MaxUtf16FromCp932(kPiece));
    switch (d) {
    case Direction::Utf8FromCp932:
        if (s == Subject::Pieces)
            return InPieces(std::string_view(t.cp932), buf8, ConvertUtf8FromCp932);
        return (s == Subject::Whole ? Utf8FromCp932(t.cp932) : IconvUtf8FromCp932(t.cp932)).size();
    case Direction::Utf16FromCp932:
        if (s == Subject::Pieces)
            return InPieces(std::string_view(t.cp932), buf16, ConvertUtf16FromCp932);
        return (s == Subject::Whole ? Utf16FromCp932(t.cp932) : IconvUtf16FromCp932(t.cp932)).size();
    case Direction::Cp932FromUtf8:
        if (s == Subject::Pieces)
            return InPieces(std::string_view(t.utf8), buf8, ConvertCp932FromUtf8);
        return (s == Subject::Whole ? Cp932FromUtf8(t.utf8) : IconvCp932FromUtf8(t.utf8)).size();
    case Direction::Cp932FromUtf16:
        if (s == Subject::Pieces)
            return InPieces(std::u16string_view(t.utf16), buf8, ConvertCp932FromUtf16);
        return (s == Subject::Whole ? Cp932FromUtf16(t.utf16) : IconvCp932FromUtf16(t.utf16)).size();
    }
    return 0;
}

std::string_view InputBytes(Direction d, const Texts& t)
{
    switch (d) {
    case Direction::Utf8FromCp932:
    case Direction::Utf16FromCp932: return t.cp932;
    case Direction::Cp932FromUtf8: return t.utf8;
    case Direction::Cp932FromUtf16: return {reinterpret_cast<const char*>(t.utf16.data()), t.utf16.size() * 2};
    }
    return {};
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double TimedCopy(std::string& copy, std::string_view in)
{
    const auto t0 = Clock::now();
    std::memcpy(copy.data(), in.data(), in.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
    return Seconds(Clock::now() - t0);
}

void BM_Convert(benchmark::State& state, Direction d, Subject s, Kind kind, Sized size)
{
    const Texts& texts = GetTexts(kind, size);
    const std::string_view in = InputBytes(d, texts);
    std::string copy(in.size(), 'x');
    double convertSeconds = 0, copySeconds = 0;
    bool copyFirst = false;
    for (auto _ : state) {
        // Whichever runs second finds the input in the cache where the
        // first left it; taking turns gives both the same share of that.
        double copyTime = 0;
        if (copyFirst)
            copyTime = TimedCopy(copy, in);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(Convert(d, s, texts));
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        if (!copyFirst)
            copyTime = TimedCopy(copy, in);
        copyFirst = !copyFirst;
        convertSeconds += Seconds(t1 - t0);
        copySeconds += copyTime;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double bytes = double(in.size()) * double(state.iterations());
    state.counters["in_bytes"] = double(in.size());
    state.counters["rate"] = bytes / convertSeconds;
    state.counters["memcpy_rate"] = bytes / copySeconds;
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedBlocksUnlessAskedNotTo(argc, argv);

    for (const Sized& size : kSizes)
        for (Direction d : kDirections)
            for (Kind kind : kKinds)
                for (Subject s : kSubjects) {
                    const std::string name
                        = std::string(DirectionName(d)) + "/" + KindName(kind) + "/" + size.name + "/" + SubjectName(s);
                    benchmark::RegisterBenchmark(name.c_str(), BM_Convert, d, s, kind, size)
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond);
                }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    RatioReporter reporter("rate", "memcpy_rate");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool complete = reporter.PrintSummary();
    benchmark::Shutdown();
    return complete ? 0 : 1;
}
