// tintwr-render's tags and page on the mixed text of 1 MB and 16 MB, in both
// encodings and every format, with and without merging: the whole command
// (reading the input file, converting it, generating and converting the
// output) against writing the same number of bytes to the same file in the
// same large writes, both measured within the same iterations. Afterwards, the peak memory of the real
// program (a child process, its maximum resident set from wait4) for tags
// and page in both encodings at 16 MB and 64 MB and for a single line of
// 200 MB, against the budget of 3 x the input + 64 MiB; --no-big skips the
// 200 MB line, --no-memory all of them. The merge-cost rows compare each
// format with and without --merge (see BM_MergeCost), the unicode-cost rows
// UTF-8 with every character kept and with --best-fit (see BM_UnicodeCost).

#include "bench/bench_texts.h"
#include "bench/ratio_reporter.h"
#include "cli/commands.h"
#include "cli/project_input.h"
#include "core_options/color_syntax.h"
#include "core_text/code_page.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char kColors[] = "#ffffff,#ff0000,#0000ff,#008040";

fs::path g_dir;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Writes to a file descriptor in gathers of 256 KiB, as the program's
// output does.
class FdSink final : public ByteSink
{
public:
    explicit FdSink(int fd) : m_fd(fd) { m_buffer.reserve(kGather); }
    using ByteSink::Write;
    void Write(const char* data, std::size_t size) override
    {
        if (m_buffer.size() + size > kGather)
            Drain();
        if (size >= kGather)
            Put(data, size);
        else
            m_buffer.append(data, size);
    }
    void Drain()
    {
        Put(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }
    std::size_t Written() const { return m_written; }

private:
    static constexpr std::size_t kGather = 256 * 1024;
    void Put(const char* data, std::size_t size)
    {
        m_written += size;
        while (size > 0) {
            ssize_t n = ::write(m_fd, data, size);
            if (n <= 0)
                throw std::runtime_error("cannot write the benchmark's output");
            data += n;
            size -= std::size_t(n);
        }
    }
    int m_fd;
    std::string m_buffer;
    std::size_t m_written = 0;
};

// The mixed text of about `bytes` CP932 bytes as a file in either encoding,
// made once.
std::string TextFile(std::size_t bytes, TextEncoding encoding, bool oneLine = false)
{
    const std::string name
        = std::to_string(bytes) + (encoding == TextEncoding::Utf8 ? ".utf8" : ".cp932") + (oneLine ? ".line" : ".txt");
    const fs::path path = g_dir / name;
    if (fs::exists(path))
        return path.string();
    // Made in a child process, so that this one never holds the text and the
    // memory of the programs it starts later is theirs alone.
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::string text;
        for (const std::string& line : MakeBenchLines(TextKind::Mixed, bytes)) {
            text += line;
            text += oneLine ? ' ' : '\n';
        }
        if (encoding == TextEncoding::Utf8)
            text = Utf8FromCp932(text);
        FILE* f = std::fopen(path.c_str(), "wb");
        const bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fclose(f) == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

struct Variant
{
    RenderCommand command;
    TextEncoding encoding;
    TagsStyle style;
};

const char* FormatName(TagsFormat f)
{
    switch (f) {
    case TagsFormat::Font: return "font";
    case TagsFormat::Span: return "span";
    case TagsFormat::BBCode: return "bbcode";
    case TagsFormat::Ansi: return "ansi";
    }
    return "";
}

std::string Name(const Variant& v, const char* size)
{
    return std::string(v.command == RenderCommand::Page ? "page/" : "tags/")
        + (v.encoding == TextEncoding::Utf8 ? "utf8/" : "cp932/") + FormatName(v.style.format)
        + (v.style.merge ? "+merge/" : "/") + size;
}

// The output file: in memory (memfd), so that both rates meet the system's
// copying and page allocation but not the disk's writeback, which on a
// shared machine moves from run to run. Emptied before every use.
int OutputFile()
{
    static const int fd = ::memfd_create("tintwr-render-bench-out", MFD_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        throw std::runtime_error("cannot make the output file");
    return fd;
}

RenderOptions OptionsOf(const Variant& v, std::size_t bytes)
{
    RenderOptions options;
    options.command = v.command;
    options.encoding = v.encoding;
    options.style = v.style;
    options.input = TextFile(bytes, v.encoding);
    options.corners = ParseCornerList(kColors).corners;
    options.faceName = "Arial";
    return options;
}

// The whole command into the output file; the number of bytes written.
std::size_t RenderOnce(const RenderOptions& options)
{
    const int fd = OutputFile();
    SourceInput in = LoadSourceInput(options);
    FdSink sink(fd);
    WriteOutputOf(options, in, sink, ReplacedScan::Beside);
    sink.Drain();
    return sink.Written();
}

void BM_Render(benchmark::State& state, Variant v, std::size_t bytes)
{
    const RenderOptions options = OptionsOf(v, bytes);
    const std::string pattern(1 << 20, 'x');
    double renderSeconds = 0, writeSeconds = 0;
    std::size_t outBytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        outBytes = RenderOnce(options);
        const auto t1 = Clock::now();
        {
            FdSink sink(OutputFile());
            for (std::size_t left = outBytes; left > 0;) {
                const std::size_t n = std::min(left, pattern.size());
                sink.Write(pattern.data(), n);
                left -= n;
            }
            sink.Drain();
        }
        const auto t2 = Clock::now();
        renderSeconds += Seconds(t1 - t0);
        writeSeconds += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double total = double(outBytes) * double(state.iterations());
    state.counters["out_bytes"] = double(outBytes);
    state.counters["rate"] = total / renderSeconds;
    state.counters["write_rate"] = total / writeSeconds;
}

// What merging costs: the same command with and without --merge in turn
// within every iteration. Both "rates" are of the same number of bytes (the
// unmerged output's), so their ratio is the time without merging over the
// time with it: 0.91 or more is at most 10% more time.
void BM_MergeCost(benchmark::State& state, Variant v, std::size_t bytes)
{
    RenderOptions plain = OptionsOf(v, bytes);
    RenderOptions merged = plain;
    plain.style.merge = false;
    merged.style.merge = true;
    double plainSeconds = 0, mergedSeconds = 0;
    std::size_t outBytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        outBytes = RenderOnce(plain);
        const auto t1 = Clock::now();
        RenderOnce(merged);
        const auto t2 = Clock::now();
        plainSeconds += Seconds(t1 - t0);
        mergedSeconds += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    const double total = double(outBytes) * double(state.iterations());
    state.counters["rate"] = total / mergedSeconds;
    state.counters["write_rate"] = total / plainSeconds;
}

// What keeping every character costs in UTF-8: the same command on the same
// UTF-8 file with --best-fit (the text coloured through CP932, with the
// check for replaced characters beside it) and without, in turn within
// every iteration. Both "rates" are of the same number of bytes, so their
// ratio is the time through CP932 over the time with every character kept:
// 0.91 or more is at most 10% more time.
void BM_UnicodeCost(benchmark::State& state, Variant v, std::size_t bytes)
{
    RenderOptions unicode = OptionsOf(v, bytes);
    RenderOptions bestFit = unicode;
    unicode.bestFit = false;
    bestFit.bestFit = true;
    double unicodeSeconds = 0, bestFitSeconds = 0;
    std::size_t outBytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        outBytes = RenderOnce(bestFit);
        const auto t1 = Clock::now();
        RenderOnce(unicode);
        const auto t2 = Clock::now();
        bestFitSeconds += Seconds(t1 - t0);
        unicodeSeconds += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    const double total = double(outBytes) * double(state.iterations());
    state.counters["rate"] = total / unicodeSeconds;
    state.counters["write_rate"] = total / bestFitSeconds;
}

struct Peak
{
    std::string row;
    double inputMiB;
    double peakMiB;
    double budgetMiB;
};

// Runs the program on the file with standard output into /dev/null and
// gives its peak resident memory.
double PeakMiB(const std::vector<std::string>& args)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        // The output, and a warning about a character cut at the text's
        // end, go nowhere.
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv = {const_cast<char*>(TINTWR_RENDER_PATH)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage
    { };
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024.0; // KiB
}

std::vector<Peak> MeasurePeaks(bool big)
{
    std::vector<Peak> peaks;
    auto measure = [&peaks](const std::string& row, const std::string& file, std::vector<std::string> args) {
        const double input = double(fs::file_size(file)) / (1 << 20);
        args.push_back(file);
        peaks.push_back({row, input, PeakMiB(args), 3 * input + 64});
    };
    for (std::size_t mib : {16, 64})
        for (TextEncoding enc : {TextEncoding::Utf8, TextEncoding::Cp932})
            for (const char* command : {"tags", "page"}) {
                const std::string encName = enc == TextEncoding::Utf8 ? "utf-8" : "cp932";
                measure(std::string(command) + "/" + encName + "/" + std::to_string(mib) + "MB",
                    TextFile(mib << 20, enc), {command, "--encoding", encName, "--colors", kColors});
            }
    measure("version (the floor)", TextFile(1 << 20, TextEncoding::Utf8), {"tags", "--version"});
    if (big)
        for (TextEncoding enc : {TextEncoding::Cp932, TextEncoding::Utf8}) {
            const std::string encName = enc == TextEncoding::Utf8 ? "utf-8" : "cp932";
            measure("tags/" + encName + "/200MB-one-line", TextFile(200 << 20, enc, true),
                {"tags", "--encoding", encName, "--colors", kColors});
        }
    return peaks;
}

} // namespace

int main(int argc, char** argv)
{
    bool big = true;
    bool memory = true;
    for (int i = 1; i < argc;) {
        const bool noBig = std::strcmp(argv[i], "--no-big") == 0;
        const bool noMemory = std::strcmp(argv[i], "--no-memory") == 0;
        if (!noBig && !noMemory) {
            ++i;
            continue;
        }
        big = big && !noBig;
        memory = memory && !noMemory;
        for (int k = i; k + 1 < argc; ++k)
            argv[k] = argv[k + 1];
        --argc;
    }

    char tmpl[] = "/tmp/tintwr-render-bench-XXXXXX";
    if (!::mkdtemp(tmpl))
        return 1;
    g_dir = tmpl;

    const std::pair<const char*, std::size_t> sizes[] = {{"1MB", 1 << 20}, {"16MB", 16 << 20}};
    std::vector<Variant> variants;
    for (TextEncoding enc : {TextEncoding::Utf8, TextEncoding::Cp932}) {
        for (TagsFormat f : {TagsFormat::Font, TagsFormat::Span, TagsFormat::BBCode, TagsFormat::Ansi})
            for (bool merge : {false, true})
                variants.push_back({RenderCommand::Tags, enc, {f, merge}});
        variants.push_back({RenderCommand::Page, enc, {}});
    }
    for (const auto& [sizeName, bytes] : sizes)
        for (const Variant& v : variants)
            benchmark::RegisterBenchmark(Name(v, sizeName).c_str(), BM_Render, v, bytes)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    for (const auto& [sizeName, bytes] : sizes)
        for (TextEncoding enc : {TextEncoding::Utf8, TextEncoding::Cp932})
            for (TagsFormat f : {TagsFormat::Font, TagsFormat::Span, TagsFormat::BBCode, TagsFormat::Ansi}) {
                const Variant v = {RenderCommand::Tags, enc, {f, true}};
                benchmark::RegisterBenchmark(("merge-cost/" + Name(v, sizeName)).c_str(), BM_MergeCost, v, bytes)
                    ->UseManualTime()
                    ->MinTime(2.0)
                    ->Unit(benchmark::kMillisecond);
            }
    for (const auto& [sizeName, bytes] : sizes) {
        std::vector<Variant> unicode;
        for (TagsFormat f : {TagsFormat::Font, TagsFormat::Span, TagsFormat::BBCode, TagsFormat::Ansi})
            for (bool merge : {false, true})
                unicode.push_back({RenderCommand::Tags, TextEncoding::Utf8, {f, merge}});
        unicode.push_back({RenderCommand::Page, TextEncoding::Utf8, {}});
        for (const Variant& v : unicode)
            benchmark::RegisterBenchmark(("unicode-cost/" + Name(v, sizeName)).c_str(), BM_UnicodeCost, v, bytes)
                ->UseManualTime()
                ->MinTime(2.0)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The peaks first, while this process is small: a child starts as a
    // copy of it, and that copy counts towards the child's peak.
    std::vector<Peak> peaks;
    if (memory)
        peaks = MeasurePeaks(big);

    RatioReporter reporter("rate", "write_rate");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool complete = reporter.PrintSummary();

    bool within = true;
    if (memory) {
        std::printf("\n%-30s %10s %10s %10s\n", "peak memory", "input MiB", "peak MiB", "budget MiB");
        for (const Peak& p : peaks) {
            const bool ok = p.peakMiB >= 0 && p.peakMiB <= p.budgetMiB;
            within = within && ok;
            std::printf("%-30s %10.1f %10.1f %10.1f%s\n", p.row.c_str(), p.inputMiB, p.peakMiB, p.budgetMiB,
                ok ? "" : "  OVER");
        }
    }
    benchmark::Shutdown();
    fs::remove_all(g_dir);
    return complete && within ? 0 : 1;
}
