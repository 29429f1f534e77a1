// BuildTagsText on texts of 1 KB, 1 MB and 16 MB in ASCII, Japanese and
// mixed. Every iteration also copies the same number of output bytes with
// memcpy (into a buffer that is already mapped), so the two rates meet the
// same load on the machine; the summary gives their ratio and each text's
// peak memory during one call against its budget (output + 2 x input +
// 1 MiB).

#include "bench/alloc_counter.h"
#include "bench/bench_texts.h"
#include "bench/heap_reuse.h"
#include "bench/ratio_reporter.h"
#include "core_gradient/tags_text.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

const std::array<COLORREF, 4> kCorners = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 64)};

struct Sized
{
    const char* name;
    std::size_t bytes;
};
const Sized kSizes[] = {{"1KB", 1024}, {"1MB", 1024 * 1024}, {"16MB", 16 * 1024 * 1024}};
const TextKind kKinds[] = {TextKind::Ascii, TextKind::Japanese, TextKind::Mixed};

std::string Name(TextKind kind, const Sized& size)
{
    return std::string("BuildTagsText/") + TextKindName(kind) + "/" + size.name;
}

// The texts, made once, before the timing starts.
const std::vector<std::string>& Lines(TextKind kind, const Sized& size)
{
    static std::map<std::string, std::unique_ptr<std::vector<std::string>>> cache;
    auto& slot = cache[Name(kind, size)];
    if (!slot)
        slot = std::make_unique<std::vector<std::string>>(MakeBenchLines(kind, size.bytes));
    return *slot;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_BuildTagsText(benchmark::State& state, TextKind kind, Sized size)
{
    const auto& lines = Lines(kind, size);
    const std::size_t outBytes = TagsTextSize(lines);
    std::string copy(outBytes, 'x');
    double genSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::string tags = BuildTagsText(lines, kCorners);
        benchmark::DoNotOptimize(tags.data());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(copy.data(), tags.data(), outBytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        genSeconds += Seconds(t1 - t0);
        copySeconds += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double bytes = double(outBytes) * double(state.iterations());
    state.counters["in_bytes"] = double(TotalBytes(lines));
    state.counters["out_bytes"] = double(outBytes);
    state.counters["rate"] = bytes / genSeconds;
    state.counters["memcpy_rate"] = bytes / copySeconds;
    state.counters["vs_memcpy"] = copySeconds / genSeconds;
}

// Peak bytes held during one call beyond what was held before it, with the
// input counted once.
std::string MeasurePeak(TextKind kind, const Sized& size, bool& withinBudget)
{
    const auto& lines = Lines(kind, size);
    const std::size_t in = TotalBytes(lines);
    alloc_counter::ResetPeak();
    const std::size_t before = alloc_counter::Current();
    std::size_t out = 0;
    {
        std::string tags = BuildTagsText(lines, kCorners);
        out = tags.size();
    }
    const std::size_t used = alloc_counter::Peak() - before + in;
    const std::size_t budget = out + 2 * in + (1u << 20);
    withinBudget = withinBudget && used <= budget;
    char buf[160];
    std::snprintf(buf, sizeof buf, "peak %.2f MiB of budget %.2f MiB%s", double(used) / (1 << 20),
        double(budget) / (1 << 20), used <= budget ? "" : "  OVER");
    return buf;
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedBlocksUnlessAskedNotTo(argc, argv);

    for (const Sized& size : kSizes)
        for (TextKind kind : kKinds)
            benchmark::RegisterBenchmark(Name(kind, size).c_str(), BM_BuildTagsText, kind, size)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    RatioReporter reporter("rate", "memcpy_rate");
    bool withinBudget = true;
    for (const Sized& size : kSizes)
        for (TextKind kind : kKinds)
            reporter.AddNote(Name(kind, size), MeasurePeak(kind, size, withinBudget));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool complete = reporter.PrintSummary();
    benchmark::Shutdown();
    return complete && withinBudget ? 0 : 1;
}
