// WriteProject and ReadProject of a project with a 1 MB and a 16 MB text,
// through a memory stream that knows its size and through one that does not
// (the reader then grows its buffer step by step), beside memcpy of the same
// number of file bytes in the same run. Equal ratios at 1 MB and 16 MB show
// that reading stays linear in the file size.

#include "bench/ratio_reporter.h"
#include "core_project/project_codec.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

class UnsizedStream : public MemoryStream
{
public:
    std::optional<std::uint64_t> Remaining() const override { return std::nullopt; }
};

struct Sized
{
    const char* name;
    std::size_t bytes;
};
const Sized kSizes[] = {{"1MB", 1024 * 1024}, {"16MB", 16 * 1024 * 1024}};

ProjectRecord MakeRecord(std::size_t textBytes)
{
    ProjectRecord r;
    r.corners = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    r.font.lfHeight = -16;
    r.font.lfCharSet = 1;
    r.font.setFaceName("Face");
    r.background = RGB(255, 255, 255);
    static const char line[] = "The quick brown fox \x82\xa0\x82\xa2\x82\xa4 jumps\r\n";
    r.text.reserve(textBytes);
    while (r.text.size() < textBytes)
        r.text.append(line, std::min(sizeof line - 1, textBytes - r.text.size()));
    return r;
}

std::size_t FileSize(const ProjectRecord& r)
{
    MemoryStream s;
    WriteProject(r, s);
    return s.Data().size();
}

template <typename Stream>
void BM_WriteRead(benchmark::State& state, Sized size)
{
    const ProjectRecord record = MakeRecord(size.bytes);
    const std::size_t fileBytes = FileSize(record);
    for (auto _ : state) {
        Stream s;
        WriteProject(record, s);
        ProjectRecord back;
        if (ReadProject(s, back) != ReadOutcome::Read || back.text.size() != record.text.size())
            state.SkipWithError("the project did not read back");
        benchmark::DoNotOptimize(back.text.data());
        benchmark::ClobberMemory();
    }
    state.counters["rate"] = benchmark::Counter(double(fileBytes), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Memcpy(benchmark::State& state, Sized size)
{
    const std::size_t n = FileSize(MakeRecord(size.bytes));
    std::string src(n, 'x'), dst(n, 'y');
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), n);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["rate"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

int main(int argc, char** argv)
{
    for (const Sized& size : kSizes) {
        for (const char* kind : {"sized", "unsized"}) {
            const std::string label = std::string(kind) + "/" + size.name;
            auto* subject = std::strcmp(kind, "sized") == 0
                ? benchmark::RegisterBenchmark(("WriteRead/" + label).c_str(), BM_WriteRead<MemoryStream>, size)
                : benchmark::RegisterBenchmark(("WriteRead/" + label).c_str(), BM_WriteRead<UnsizedStream>, size);
            subject->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("memcpy/" + label).c_str(), BM_Memcpy, size)->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("WriteRead", "memcpy", "rate");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool complete = reporter.PrintSummary();
    benchmark::Shutdown();
    return complete ? 0 : 1;
}
