// The desktop program's actions timed as the user waits for them: the whole
// program (its application object, frame, menus, tabs, browser engine and
// the system's clipboard), each action started as the user starts it (a menu
// item, a tab click) and timed until the window answers again, with the
// longest time the event loop did not run ("frozen") beside it. Projects of
// 1, 16 and 64 MB of text in lines, and of one line of 16 MB and 200 MB.
// Another program's paste of the copied tags (xclip -o) is timed against
// xclip serving the same bytes. Memory is the resident memory of the program
// and of the browser engine's processes.
//
// Run it under an X server for the real clipboard (bench/desktop_bench.sh
// starts Xvfb); offscreen, the clipboard rows are skipped. Arguments: the
// sizes to run in MB (1 16 64, and line16 line200 for one line), all when none is given.

#include "app/my_app.h"
#include "bench/bench_texts.h"
#include "core_base/byte_stream.h"
#include "core_project/project_codec.h"
#include "core_text/code_page.h"
#include "framework/doc_template.h"
#include "framework/face_aliases.h"
#include "framework/frame_wnd.h"
#include "framework/qt_prompts.h"
#include "framework/url_schemes.h"
#include "resources/command_ids.h"
#include "workspace/html_ctrl.h"
#include "workspace/my_doc.h"
#include "workspace/my_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Answers every message with OK, and keeps the last one; the rest of the
// prompts are the program's own (its progress window included).
class BenchPrompts : public CQtPrompts
{
public:
    MsgAnswer MessageBox(QWidget*, const QString& text, const QString&, MsgIcon, MsgButtons) override
    {
        lastMessage = text;
        return MsgAnswer::Ok;
    }
    std::optional<QString> ChooseOpenFile(QWidget*, const FileChooserOptions&) override { return openPath; }

    QString lastMessage;
    QString openPath;
};

// Resident memory of this process and of its descendants (the browser
// engine's processes), in MiB.
struct Memory
{
    double program = 0;
    double engine = 0;
};

Memory TreeMemory()
{
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, double> rss;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& name : proc.entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = pid_t(name.toInt(&ok));
        if (!ok)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                parents[pid] = pid_t(line.mid(5).trimmed().toInt());
            else if (line.startsWith("VmRSS:"))
                rss[pid] = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    Memory m;
    const pid_t self = getpid();
    for (const auto& [pid, mib] : rss) {
        if (pid == self) {
            m.program = mib;
            continue;
        }
        for (pid_t p = pid; p > 1; p = parents.count(p) ? parents[p] : 0) {
            if (p == self) {
                m.engine += mib;
                break;
            }
        }
    }
    return m;
}

// An action's wait: until it was done, the longest stall on the way, the
// peak memory of the program and of the browser engine.
struct Wait
{
    double seconds = 0;
    double frozen = 0;
    double peakMiB = 0; // the program's
    double enginePeakMiB = 0;
    bool done = false;
};

void Sample(Wait& w)
{
    const Memory m = TreeMemory();
    w.peakMiB = std::max(w.peakMiB, m.program);
    w.enginePeakMiB = std::max(w.enginePeakMiB, m.engine);
}

// The longest time the event loop, the program's nested loops included
// (its progress window), did not run since the last Mark(): a timer that
// should fire every 2 ms, and the gaps between its turns.
class StallWatch
{
public:
    StallWatch()
    {
        QObject::connect(&m_tick, &QTimer::timeout, [this] { Tick(); });
        m_tick.start(2);
    }
    Clock::time_point Mark()
    {
        m_mark = m_last = Clock::now();
        m_longest = 0;
        return m_mark;
    }
    // The bench's own work (sampling memory) is not the program's stall.
    void Skip() { m_last = Clock::now(); }
    double Longest()
    {
        Tick();
        return m_longest;
    }

private:
    void Tick()
    {
        const Clock::time_point now = Clock::now();
        m_longest = std::max(m_longest, Seconds(now - std::max(m_last, m_mark)));
        m_last = now;
    }
    QTimer m_tick;
    Clock::time_point m_mark = Clock::now();
    Clock::time_point m_last = m_mark;
    double m_longest = 0;
};

StallWatch* g_watch = nullptr;

// Where an action starts.
Clock::time_point Mark() { return g_watch->Mark(); }

Wait Until(Clock::time_point start, const std::function<bool()>& done, double timeout = 600)
{
    Wait w;
    Clock::time_point sampled = Clock::now();
    while (!(w.done = done())) {
        if (Seconds(Clock::now() - start) > timeout)
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const Clock::time_point now = Clock::now();
        if (Seconds(now - sampled) > 0.1) {
            g_watch->Longest();
            Sample(w);
            g_watch->Skip();
            sampled = now;
        }
    }
    w.seconds = Seconds(Clock::now() - start);
    w.frozen = g_watch->Longest();
    Sample(w);
    return w;
}

// Lets whatever the last action left (timers, posted events) run out.
void Settle(int ms = 300) { QTest::qWait(ms); }

void Row(const char* size, const char* what, const Wait& w, const QString& extra = QString())
{
    std::printf("%-10s %-36s %9.3f s  frozen %7.3f s  program %6.0f MiB  engine %6.0f MiB%s%s\n", size, what, w.seconds,
        w.frozen, w.peakMiB, w.enginePeakMiB, w.done ? "" : "  (timed out)",
        extra.isEmpty() ? "" : qPrintable("  " + extra));
    std::fflush(stdout);
}

std::string BenchText(const std::string& size)
{
    if (size.rfind("line", 0) == 0) {
        const std::size_t mb = std::stoul(size.substr(4));
        // One line of mixed text: the lines of the usual text joined by blanks.
        std::string text;
        for (const std::string& line : MakeBenchLines(TextKind::Mixed, mb << 20))
            text += line + ' ';
        text.pop_back();
        return text;
    }
    return MakeBenchText(TextKind::Mixed, std::stoul(size) << 20);
}

class Program
{
public:
    Program(const QString& folder) : m_folder(folder)
    {
        m_app = std::make_unique<CMyApp>(QFile::encodeName(folder + "/tintwr").toStdString());
        m_app->SetPrompts(&m_prompts);
        m_app->SetArguments({QStringLiteral("tintwr")});
        m_app->InitInstance();
        Frame()->resize(900, 700);
        QApplication::setActiveWindow(Frame());
        if (!QTest::qWaitForWindowExposed(Frame()))
            std::fprintf(stderr, "the window was never shown\n");
    }
    ~Program()
    {
        if (m_app->GetDocTemplate())
            m_app->GetDocTemplate()->CloseAllDocuments();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CFrameWnd* Frame() const { return m_app->GetMainWnd(); }
    CMyView* View() const { return static_cast<CMyView*>(Frame()->GetActiveView()); }
    CMyDoc* Doc() const { return static_cast<CMyDoc*>(m_app->GetDocTemplate()->GetDocument()); }
    BenchPrompts& Prompts() { return m_prompts; }

    // Opens the item's menu (its enabling rules run) and chooses the item.
    void Choose(UINT id)
    {
        Activate();
        if (QMenu* menu = Frame()->FindMenuOf(id))
            Q_EMIT menu->aboutToShow();
        if (QAction* item = Frame()->FindMenuItem(id))
            item->trigger();
    }
    void OpenMenuOf(UINT id)
    {
        if (QMenu* menu = Frame()->FindMenuOf(id))
            Q_EMIT menu->aboutToShow();
    }
    // The window active again, as the user's window is once a dialog of
    // its own has closed (Xvfb has no window manager to do it).
    void Activate()
    {
        Frame()->activateWindow();
        QApplication::setActiveWindow(Frame());
    }
    void ClickTab(int index)
    {
        Activate();
        QTabBar* bar = View()->GetTabCtrl();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

private:
    QString m_folder;
    BenchPrompts m_prompts;
    std::unique_ptr<CMyApp> m_app;
};

// Another program pasting the clipboard: xclip -o, its bytes counted by
// wc, while the event loop runs (the program serves the paste from it).
// Returns the seconds; bytes gets the count.
double PasteByXclip(std::size_t& bytes)
{
    QProcess paste;
    const auto t0 = Clock::now();
    paste.start(QStringLiteral("sh"), {"-c", "xclip -o -selection clipboard -target UTF8_STRING | wc -c"});
    bool ended = false;
    QObject::connect(&paste, &QProcess::finished, [&] { ended = true; });
    QTimer tick;
    tick.start(2);
    while (!ended && Seconds(Clock::now() - t0) < 300)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = Seconds(Clock::now() - t0);
    bytes = std::size_t(paste.readAllStandardOutput().trimmed().toULongLong());
    return seconds;
}

// The same bytes served by xclip -i and pasted the same way.
double XclipServedPaste(const QByteArray& bytes)
{
    const QString file = QDir::tempPath() + "/tintwr-bench-clip";
    QFile out(file);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(bytes);
    out.close();
    QProcess::execute(QStringLiteral("sh"), {"-c", "xclip -i -selection clipboard -loops 1 -quiet < '" + file + "' &"});
    QTest::qWait(300);
    std::size_t pasted = 0;
    const double s = PasteByXclip(pasted);
    QFile::remove(file);
    return s;
}

bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void RunSize(const std::string& size)
{
    QTemporaryDir dir;
    Program program(dir.path());
    const char* name = size.c_str();
    // The project written, and the bench's own copies of its text freed,
    // so that the memory measured is the program's.
    ProjectRecord record;
    record.corners = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0), RGB(255, 160, 0)};
    record.font = program.View()->GetPreviewFont().GetLogFont();
    record.background = RGB(255, 255, 255);
    record.text = BenchText(size);
    const std::size_t textBytes = record.text.size();
    const int expectedBlocks = int(std::count(record.text.begin(), record.text.end(), '\n')) + 1;
    const QString path = dir.filePath(QStringLiteral("bench.twr"));
    {
        MemoryStream stream;
        WriteProject(record, stream);
        record.text = std::string();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(stream.Data().data()), qint64(stream.Data().size()));
    }
    malloc_trim(0);
    std::printf("%-10s text %zu bytes, %s\n", name, textBytes, size.rfind("line", 0) == 0 ? "one line" : "lines");
    Settle();

    // Opening the project: from the menu item until its text is in the
    // edit, or the message that it cannot be opened has been given.
    program.Prompts().openPath = path;
    program.Prompts().lastMessage.clear();
    CMyView* view = program.View();
    QPlainTextEdit* edit = view->GetTextEdit().GetWidget();
    auto start = Mark();
    program.Choose(ID_FILE_OPEN);
    Wait w = Until(start, [&] {
        return !program.Prompts().lastMessage.isEmpty()
            || (edit->document()->blockCount() == expectedBlocks && !view->GetTextEdit().IsEmpty());
    });
    const bool opened = program.Prompts().lastMessage.isEmpty();
    Row(name, "open the project", w, opened ? "opened" : "refused: " + program.Prompts().lastMessage.left(60));
    Settle();
    if (!opened)
        return;

    // The File menu's enabling rules (copy tags among them) after a change.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("x"));
    start = Mark();
    program.OpenMenuOf(ID_FILE_COPY_TAGS);
    Row(name, "open the File menu after a key", Until(start, [] { return true; }));

    // Copy tags: from the menu item until the window answers; then another
    // program's paste of them.
    QApplication::clipboard()->clear();
    start = Mark();
    program.Choose(ID_FILE_COPY_TAGS);
    w = Until(start, [] { return true; });
    const QString message = program.Prompts().lastMessage;
    Row(name, "copy tags", w, message.isEmpty() ? QString() : "message: " + message.left(60));
    if (OnX11() && message.isEmpty()) {
        std::size_t bytes = 0;
        const double paste = PasteByXclip(bytes);
        const QByteArray served = QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
        Settle();
        const double xclip = XclipServedPaste(served);
        std::printf("%-10s %-36s %9.3f s  (%zu bytes; xclip serving them %.3f s, ratio %.2f)\n", name,
            "another program pastes the tags", paste, bytes, xclip, paste / xclip);
        std::fflush(stdout);
    }
    Settle();

    // Leaving the edit tab for the preview: the stall, the note that the
    // page is loading, and the page shown (or the message instead).
    CHtmlCtrl& html = view->GetHtmlCtrl();
    QWebEnginePage* page = html.GetBrowser()->page();
    bool loaded = false;
    auto connection = QObject::connect(page, &QWebEnginePage::loadFinished, [&] { loaded = true; });
    double noteAfter = -1;
    start = Mark();
    program.ClickTab(CMyView::kPreviewTab);
    w = Until(start, [&] {
        if (noteAfter < 0 && (html.GetLoadingLabel() || html.GetMessageLabel()))
            noteAfter = Seconds(Clock::now() - start);
        return (loaded && !html.GetLoadingLabel()) || html.GetMessageLabel();
    });
    QObject::disconnect(connection);
    Row(name, "edit tab to the preview shown", w,
        QStringLiteral("loading note after %1 s%2")
            .arg(noteAfter, 0, 'f', 3)
            .arg(html.GetMessageLabel() ? ", the message shown" : ""));
    Settle(1000);

    // Select All and Copy on the preview, until the clipboard holds the text.
    if (!html.GetMessageLabel()) {
        QApplication::clipboard()->clear();
        start = Mark();
        program.Choose(ID_EDIT_SELECT_ALL);
        const Wait selected = Until(
            start, [&] { return (html.QueryStatusWB(OLECMDID_COPY) & OLECMDF_ENABLED) != 0; }, 120);
        const auto copyStart = Mark();
        program.Choose(ID_EDIT_COPY);
        w = Until(copyStart, [] { return QApplication::clipboard()->text().size() > 0; });
        w.seconds += selected.seconds;
        w.frozen = std::max(w.frozen, selected.frozen);
        w.peakMiB = std::max(w.peakMiB, selected.peakMiB);
        w.enginePeakMiB = std::max(w.enginePeakMiB, selected.enginePeakMiB);
        w.done = w.done && selected.done;
        Row(name, "preview: Select All + Copy", w,
            QStringLiteral("%1 characters").arg(QApplication::clipboard()->text().size()));
    }
    Settle();

    // The source tab from the preview, until the source is in its edit.
    start = Mark();
    program.ClickTab(CMyView::kSourceTab);
    w = Until(start, [&] { return !view->IsWritingPreview() && !view->GetSourceEdit().IsEmpty(); });
    Row(name, "preview tab to the source shown", w);
    Settle();

    // Back to the edit tab and out to the source tab again.
    program.ClickTab(CMyView::kEditTab);
    Settle();
    start = Mark();
    program.ClickTab(CMyView::kSourceTab);
    w = Until(start, [&] { return !view->IsWritingPreview() && !view->GetSourceEdit().IsEmpty(); });
    Row(name, "edit tab to the source shown", w);
    program.ClickTab(CMyView::kEditTab);
    Settle();
}

} // namespace

int main(int argc, char** argv)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    FaceAliasEnvironment faceAliases;
    RegisterUrlSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    std::vector<std::string> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.emplace_back(argv[i]);
    if (sizes.empty())
        sizes = {"1", "16", "64", "line16", "line200"};
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    StallWatch watch;
    g_watch = &watch;
    for (const std::string& size : sizes)
        RunSize(size);
    return 0;
}
