// The program's own paths on texts of 1 MB and 16 MB: setting a text into
// the edit and reading it back, at once or in pieces with the event loop run
// between them (as a large project loads), generating the tags from the
// edit, the copy-tags command as the menu runs it, another program (xclip)
// pasting those tags against xclip serving the same bytes, the copy-tags
// enabling rule after a change, leaving the edit tab (the time input is
// blocked, the time until the page is on disk, and the longest stall of the
// event loop after a click on the preview tab), clicking the source tab on
// the edit tab (until the source is drawn) and loading the source tab from
// the page. Each iteration also copies the same bytes with memcpy, so both
// rates meet the same load on the machine; the summary gives their ratio.
// peak_rss_MiB is the process's peak resident memory during the benchmark;
// longest_stall_ms the longest time the event loop did not run while the
// text was set. These rows are parts of the program, run in-process; for the
// X11 clipboard run them under Xvfb:
//   Xvfb :57 & DISPLAY=:57 QT_QPA_PLATFORM=xcb bench_workspace_paths
// Without a display they run offscreen and the paste row is skipped.

#include "bench/bench_texts.h"
#include "bench/ratio_reporter.h"
#include "core_os/settings_store.h"
#include "core_text/code_page.h"
#include "framework/progress.h"
#include "framework/url_schemes.h"
#include "resources/command_ids.h"
#include "workspace/my_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Sized
{
    const char* name;
    std::size_t bytes;
};
const Sized kSizes[] = {{"1MB", 1024 * 1024}, {"16MB", 16 * 1024 * 1024}};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The view with its tab hooks reachable, as a tab click reaches them.
class BenchView : public CMyView
{
public:
    using CMyView::CMyView;
    void LeaveEditTab() { OnDeactivatePage(kEditTab, kEditPageId); }
    void EnterSourceTab() { OnActivatePage(kSourceTab, kSourcePageId); }
};

// One view for the whole run, its files in a temporary folder.
struct Workspace
{
    QTemporaryDir dir;
    std::unique_ptr<CSettingsStore> settings;
    std::unique_ptr<BenchView> view;

    Workspace()
    {
        const std::string exe = QFile::encodeName(dir.filePath("tintwr")).toStdString();
        settings = std::make_unique<CSettingsStore>(exe + ".ini");
        view = std::make_unique<BenchView>(*settings, exe);
        view->resize(800, 600);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            std::fprintf(stderr, "the view was never shown\n");
    }

    const std::string& Text(const Sized& size)
    {
        std::string& slot = texts[size.name];
        if (slot.empty())
            slot = MakeBenchText(TextKind::Mixed, size.bytes);
        return slot;
    }

    std::map<std::string, std::string> texts;
};

// Gone before the application is: its widgets cannot outlive it.
std::unique_ptr<Workspace> g_workspace;

Workspace& TheWorkspace()
{
    if (!g_workspace)
        g_workspace = std::make_unique<Workspace>();
    return *g_workspace;
}

std::uint64_t FileSize(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? std::uint64_t(st.st_size) : 0;
}

// The process's peak resident memory since the last reset, in MiB.
double PeakRssMiB()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    double kb = 0;
    while (f && std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %lf", &kb) == 1)
            break;
    if (f)
        std::fclose(f);
    return kb / 1024;
}

void ResetPeakRss()
{
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Both rates over the bytes of one pass.
void Report(benchmark::State& state, double bytes, double seconds, double copySeconds)
{
    const double total = bytes * double(state.iterations());
    state.counters["bytes"] = bytes;
    state.counters["rate"] = total / seconds;
    state.counters["memcpy_rate"] = total / copySeconds;
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

double TimeMemcpy(std::string& to, const std::string& from)
{
    const auto t0 = Clock::now();
    std::memcpy(to.data(), from.data(), std::min(to.size(), from.size()));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    return Seconds(Clock::now() - t0);
}

// Copies `bytes` bytes between two buffers kept at that size, for the
// comparison with a page of that many bytes.
double TimeMemcpyOfSize(std::string& to, std::string& from, std::size_t bytes)
{
    to.resize(bytes, 'x');
    from.resize(bytes, 'p');
    return TimeMemcpy(to, from);
}

void WaitForPage(CMyView& view)
{
    while (view.IsWritingPreview())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Steps with no window held, timing the longest gap between two.
class StallClock : public CProgress
{
public:
    StallClock() : CProgress(nullptr), m_last(Clock::now()) { }
    // Up to now: the last piece counts too.
    double LongestSeconds()
    {
        OnStep(0, 0);
        return m_longest;
    }

protected:
    void OnStep(qint64, qint64) override
    {
        const auto now = Clock::now();
        m_longest = std::max(m_longest, Seconds(now - m_last));
        m_last = now;
    }

private:
    Clock::time_point m_last;
    double m_longest = 0;
};

// Sets the text with `set`, which says the longest time the event loop did
// not run meanwhile, and reads it back.
template <typename Set>
void MeasureEditSetGet(benchmark::State& state, Sized size, Set set)
{
    Workspace& w = TheWorkspace();
    const std::string& text = w.Text(size);
    std::string copy(text.size(), 'x');
    CEdit& edit = w.view->GetTextEdit();
    double seconds = 0, copySeconds = 0, stall = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        stall = std::max(stall, set(edit, text));
        const std::string back = edit.GetWindowText();
        const double s = Seconds(Clock::now() - t0);
        if (back != text) {
            std::size_t i = 0;
            while (i < back.size() && i < text.size() && back[i] == text[i])
                ++i;
            std::fprintf(stderr, "differs at %zu of %zu/%zu: [%s] vs [%s]\n", i, back.size(), text.size(),
                back.substr(i > 20 ? i - 20 : 0, 40).c_str(), text.substr(i > 20 ? i - 20 : 0, 40).c_str());
            state.SkipWithError("the text read back differs");
        }
        seconds += s;
        copySeconds += TimeMemcpy(copy, text);
        state.SetIterationTime(s);
    }
    Report(state, double(text.size()), seconds, copySeconds);
    state.counters["longest_stall_ms"] = stall * 1000;
}

void BM_EditSetGet(benchmark::State& state, Sized size)
{
    MeasureEditSetGet(state, size, [](CEdit& edit, const std::string& text) {
        const auto t0 = Clock::now();
        edit.SetWindowText(text);
        return Seconds(Clock::now() - t0);
    });
}

void BM_EditSetInPiecesGet(benchmark::State& state, Sized size)
{
    MeasureEditSetGet(state, size, [](CEdit& edit, const std::string& text) {
        StallClock progress;
        edit.SetWindowText(text, progress);
        return progress.LongestSeconds();
    });
}

void BM_GenerateTags(benchmark::State& state, Sized size)
{
    Workspace& w = TheWorkspace();
    w.view->GetTextEdit().SetWindowText(w.Text(size));
    std::string copy;
    double seconds = 0, copySeconds = 0, bytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const std::string tags = w.view->GenerateTags();
        const double s = Seconds(Clock::now() - t0);
        bytes = double(tags.size());
        copy.resize(tags.size(), 'x');
        seconds += s;
        copySeconds += TimeMemcpy(copy, tags);
        state.SetIterationTime(s);
    }
    Report(state, bytes, seconds, copySeconds);
}

// The copy-tags command as the menu runs it: the lines read from the edit,
// the tags made in UTF-8 and handed to the clipboard.
void BM_ClipboardTags(benchmark::State& state, Sized size)
{
    Workspace& w = TheWorkspace();
    w.view->GetTextEdit().SetWindowText(w.Text(size));
    std::string copy, tags;
    double seconds = 0, copySeconds = 0, bytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.view->ExecuteCommand(ID_FILE_COPY_TAGS);
        const double s = Seconds(Clock::now() - t0);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        bytes = data ? double(data->data(QStringLiteral("text/plain")).size()) : 0;
        copy.resize(std::size_t(bytes), 'x');
        tags.resize(std::size_t(bytes), 't');
        seconds += s;
        copySeconds += TimeMemcpy(copy, tags);
        state.SetIterationTime(s);
    }
    Report(state, bytes, seconds, copySeconds);
}

// Another program pasting the copied tags: xclip reading the clipboard
// while this process's event loop serves it, against xclip serving the same
// bytes itself. Needs an X display (QT_QPA_PLATFORM=xcb) and xclip.
double TimeXclipPaste()
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    const auto t0 = Clock::now();
    xclip.start(QStringLiteral("xclip"),
        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
            QStringLiteral("UTF8_STRING")});
    while (xclip.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return xclip.exitCode() == 0 ? Seconds(Clock::now() - t0) : -1;
}

void BM_PasteByAnotherProgram(benchmark::State& state, Sized size)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        state.SkipWithError("needs an X display");
        return;
    }
    Workspace& w = TheWorkspace();
    w.view->GetTextEdit().SetWindowText(w.Text(size));
    w.view->ExecuteCommand(ID_FILE_COPY_TAGS);
    const QByteArray tags = QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
    const QString file = w.dir.filePath(QStringLiteral("tags.txt"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(tags);
    }
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        w.view->ExecuteCommand(ID_FILE_COPY_TAGS);
        const double s = TimeXclipPaste();
        ours += s;
        // xclip -i serves the same bytes, forking itself into the background.
        QProcess::execute(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("xclip -i -l 1 -selection clipboard < '%1'").arg(file)});
        theirs += TimeXclipPaste();
        state.SetIterationTime(s);
    }
    const double n = double(state.iterations());
    state.counters["bytes"] = double(tags.size());
    state.counters["paste_s"] = ours / n;
    state.counters["xclip_serving_s"] = theirs / n;
    state.counters["ratio_to_xclip"] = ours / theirs;
}

// The copy-tags enabling rule after a change of the text, as the File menu
// opens after a key; old_rule_ms is what asking the edit for its length in
// bytes costs there (the index of its lines made again).
void BM_CopyTagsRule(benchmark::State& state, Sized size)
{
    Workspace& w = TheWorkspace();
    CEdit& edit = w.view->GetTextEdit();
    edit.SetWindowText(w.Text(size));
    double seconds = 0, old = 0;
    for (auto _ : state) {
        QTextCursor(edit.GetWidget()->document()).insertText(QStringLiteral("x"));
        const auto t0 = Clock::now();
        CCmdUI ui(ID_FILE_COPY_TAGS);
        w.view->UpdateCommandUI(ui);
        const double s = Seconds(Clock::now() - t0);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(edit.GetWindowTextLength());
        old += Seconds(Clock::now() - t1);
        seconds += s;
        state.SetIterationTime(s);
    }
    const double n = double(state.iterations());
    state.counters["rule_ms"] = seconds / n * 1000;
    state.counters["old_rule_ms"] = old / n * 1000;
}

// A click from the edit tab to the preview tab, as the user waits for the
// window: the time until the click returns to the event loop, and the
// longest time the loop then does not run until the page is written.
void BM_LeaveEditTabStalls(benchmark::State& state, Sized size)
{
    Workspace& w = TheWorkspace();
    w.view->GetTextEdit().SetWindowText(w.Text(size));
    double blocked = 0, longest = 0;
    for (auto _ : state) {
        w.view->SetActivePage(CMyView::kEditTab);
        QCoreApplication::processEvents();
        const auto t0 = Clock::now();
        w.view->GetTabCtrl()->setCurrentIndex(CMyView::kPreviewTab);
        const double b = Seconds(Clock::now() - t0);
        blocked += b;
        double gap = 0;
        auto last = Clock::now();
        const auto end = last + std::chrono::seconds(2);
        while (Clock::now() < end || w.view->IsWritingPreview()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const auto now = Clock::now();
            gap = std::max(gap, Seconds(now - last));
            last = now;
        }
        longest = std::max(longest, gap);
        state.SetIterationTime(b);
    }
    state.counters["blocked_ms"] = blocked / double(state.iterations()) * 1000;
    state.counters["longest_gap_after_ms"] = longest * 1000;
}

// Until the page is on disk; "blocked" is the part spent before control
// came back to the event loop.
void BM_LeaveEditTab(benchmark::State& state, Sized size)
{
    Workspace& w = TheWorkspace();
    w.view->GetTextEdit().SetWindowText(w.Text(size));
    const std::string& path = w.view->GetPreviewPath();
    std::string copy, page;
    double seconds = 0, copySeconds = 0, blocked = 0, bytes = 0;
    for (auto _ : state) {
        ::unlink(path.c_str());
        const auto t0 = Clock::now();
        w.view->LeaveEditTab();
        blocked += Seconds(Clock::now() - t0);
        w.view->EnterSourceTab();
        WaitForPage(*w.view);
        const double s = Seconds(Clock::now() - t0);
        bytes = double(FileSize(path));
        seconds += s;
        copySeconds += TimeMemcpyOfSize(copy, page, std::size_t(bytes));
        state.SetIterationTime(s);
    }
    Report(state, bytes, seconds, copySeconds);
    state.counters["blocked_s"] = blocked / double(state.iterations());
}

// A click on the source tab while the edit tab is shown, until the source's
// first screen is painted: the page written, the source loaded and drawn.
// "blocked" is the part spent before control came back to the event loop;
// own_peak_rss_MiB the peak without the comparison's buffers.
void BM_SourceTabFromEdit(benchmark::State& state, Sized size)
{
    Workspace& w = TheWorkspace();
    w.view->GetTextEdit().SetWindowText(w.Text(size));
    const std::string& path = w.view->GetPreviewPath();
    std::string copy, page;
    double seconds = 0, copySeconds = 0, blocked = 0, bytes = 0, ownPeak = 0;
    for (auto _ : state) {
        w.view->SetActivePage(CMyView::kEditTab);
        ::unlink(path.c_str());
        const auto t0 = Clock::now();
        w.view->GetTabCtrl()->setCurrentIndex(CMyView::kSourceTab);
        blocked += Seconds(Clock::now() - t0);
        WaitForPage(*w.view);
        SourceEdit& source = w.view->GetSourceEdit();
        QWidget* shown = source.IsShowingFile() ? static_cast<QWidget*>(source.GetFileView()) : source.GetWidget();
        shown->repaint();
        const double s = Seconds(Clock::now() - t0);
        // Before the comparison's own buffers of the page's size exist.
        if (page.empty())
            ownPeak = PeakRssMiB();
        bytes = double(FileSize(path));
        if (source.GetWindowTextLength() != int(bytes))
            state.SkipWithError("the source is not the whole page");
        seconds += s;
        copySeconds += TimeMemcpyOfSize(copy, page, std::size_t(bytes));
        state.SetIterationTime(s);
    }
    Report(state, bytes, seconds, copySeconds);
    state.counters["blocked_s"] = blocked / double(state.iterations());
    state.counters["own_peak_rss_MiB"] = ownPeak;
}

void BM_SourceLoad(benchmark::State& state, Sized size)
{
    Workspace& w = TheWorkspace();
    w.view->GetTextEdit().SetWindowText(w.Text(size));
    w.view->LeaveEditTab();
    w.view->EnterSourceTab();
    WaitForPage(*w.view);
    const double bytes = double(FileSize(w.view->GetPreviewPath()));
    std::string page(std::size_t(bytes), 'p');
    std::string copy(std::size_t(bytes), 'x');
    double seconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.view->EnterSourceTab();
        QCoreApplication::processEvents();
        const double s = Seconds(Clock::now() - t0);
        if (w.view->GetSourceEdit().GetWindowTextLength() != int(bytes))
            state.SkipWithError("the source is not the whole page");
        seconds += s;
        copySeconds += TimeMemcpy(copy, page);
        state.SetIterationTime(s);
    }
    Report(state, bytes, seconds, copySeconds);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    RegisterUrlSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    struct Path
    {
        const char* name;
        void (*fn)(benchmark::State&, Sized);
    };
    const Path paths[] = {{"EditSetGet", BM_EditSetGet}, {"EditSetInPiecesGet", BM_EditSetInPiecesGet},
        {"GenerateTags", BM_GenerateTags}, {"ClipboardTags", BM_ClipboardTags}, {"LeaveEditTab", BM_LeaveEditTab},
        {"SourceTabFromEdit", BM_SourceTabFromEdit}, {"SourceLoad", BM_SourceLoad},
        {"PasteByAnotherProgram", BM_PasteByAnotherProgram}, {"CopyTagsRule", BM_CopyTagsRule},
        {"LeaveEditTabStalls", BM_LeaveEditTabStalls}};
    for (const Path& p : paths)
        for (const Sized& size : kSizes)
            benchmark::RegisterBenchmark((std::string(p.name) + "/" + size.name).c_str(),
                [fn = p.fn, size](benchmark::State& state) {
                    ResetPeakRss();
                    fn(state, size);
                })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(size.bytes > (1u << 20) ? 2 : 10);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("rate", "memcpy_rate");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool complete = reporter.PrintSummary();
    benchmark::Shutdown();
    g_workspace.reset();
    return complete ? 0 : 1;
}
