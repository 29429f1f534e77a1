#include "core_desktop/settings_keys.h"
#include "core_os/file_stream.h"
#include "core_project/project_codec.h"
#include "framework/qt_prompts.h"
#include "framework/termination_signals.h"
#include "resources/command_ids.h"
#include "support/program_test.h"

#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

struct SignalCase
{
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

// Whether this process holds a new file of a save open in folder: unnamed
// ("#inode (deleted)") or named (".NAME.xxxxxx.new").
bool WritingIn(const std::string& folder)
{
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        const std::string target = std::filesystem::read_symlink(e.path(), linkError).string();
        if (!linkError && target.starts_with(folder + "/")
            && (target.ends_with(" (deleted)") || target.ends_with(".new")))
            return true;
    }
    return false;
}

// Sends the signal to this process from a thread of its own as soon as a
// file is being written in the folder; looks a bounded number of times.
class SignalWhileWriting
{
public:
    SignalWhileWriting(const std::string& folder, int signal)
        : m_thread([this, folder, signal] {
              for (int i = 0; i < 200000 && !m_stop; ++i) {
                  if (WritingIn(folder)) {
                      ::kill(::getpid(), signal);
                      m_sent = true;
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::microseconds(100));
              }
          })
    { }
    ~SignalWhileWriting()
    {
        m_stop = true;
        m_thread.join();
    }
    SignalWhileWriting(const SignalWhileWriting&) = delete;
    SignalWhileWriting& operator=(const SignalWhileWriting&) = delete;
    bool Sent() const { return m_sent; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_sent{false};
    std::thread m_thread;
};

// A termination signal while the program saves, writes its page or asks a
// question, in the program's own run (its event loop and its end): it ends
// as when the session ends, status 0, settings written, every file it
// touched old or new and whole. A caught signal stays caught for the
// process, so each test needs a process of its own, as ctest runs them.
class TerminationSignal : public ProgramTest, public ::testing::WithParamInterface<SignalCase>
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (TerminationRequested())
            GTEST_SKIP() << "a signal was caught already: each test needs a process of its own (run them by ctest)";
        QuitEventLoopOnTerminationSignals();
        ProjectRecord record;
        record.corners = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
        for (int i = 0; i < 200000; ++i)
            record.text += "a line of the gradient text, 0123456789\r\n";
        m_oldText = record.text;
        FileWriteStream out(QFile::encodeName(m_project).toStdString());
        WriteProject(record, out);
        out.Commit();
        m_oldBytes = ReadAll(m_project);
    }

    // The program's run with the project, as main() runs it: `inLoop` runs
    // once its event loop is running.
    int Run(const std::function<void()>& inLoop, CPrompts* prompts = nullptr)
    {
        m_app = std::make_unique<CMyApp>(ExePath());
        m_app->SetPrompts(prompts ? prompts : &m_prompts);
        m_app->SetArguments({QStringLiteral("tintwr"), m_project});
        QTimer start;
        bool started = false;
        QObject::connect(&start, &QTimer::timeout, [&] {
            if (started || QThread::currentThread()->loopLevel() != 1 || !Frame())
                return;
            started = true;
            QApplication::setActiveWindow(Frame());
            Edit()->setFocus();
            inLoop();
        });
        start.start(10);
        const int status = m_app->Run();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(started) << "the event loop never ran";
        return status;
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void ExpectSettingsWritten()
    {
        const CSettingsStore store = Settings();
        EXPECT_TRUE(store.GetProfileBinary(settings::kSectionSettings, settings::kKeyWindow).has_value())
            << "no window placement";
        EXPECT_TRUE(store.GetProfileBinary(settings::kSectionHtml, settings::kKeyFont).has_value())
            << "no preview font";
    }
    void ExpectNoNewFileLeft()
    {
        for (const auto& e : std::filesystem::directory_iterator(QFile::encodeName(m_dir.path()).toStdString()))
            EXPECT_FALSE(e.path().filename().string().ends_with(".new")) << e.path();
    }
    void TypeOneLetter() { QTest::keyClick(Edit(), Qt::Key_X); }

    QString m_project = Path(QStringLiteral("big.twr"));
    std::string m_oldText;
    QByteArray m_oldBytes;
};

TEST_P(TerminationSignal, DuringASaveTheFileIsOldOrNewAndWhole)
{
    std::unique_ptr<SignalWhileWriting> sender;
    const int status = Run([&] {
        TypeOneLetter();
        sender = std::make_unique<SignalWhileWriting>(QFile::encodeName(m_dir.path()).toStdString(), GetParam().signal);
        Choose(ID_FILE_SAVE);
    });
    ASSERT_TRUE(sender && sender->Sent()) << "the save was never seen writing";
    EXPECT_EQ(status, 0);
    const QByteArray bytes = ReadAll(m_project);
    if (bytes != m_oldBytes) {
        FileReadStream in(QFile::encodeName(m_project).toStdString());
        ProjectRecord saved;
        ASSERT_EQ(ReadProject(in, saved), ReadOutcome::Read);
        EXPECT_EQ(saved.text.size(), m_oldText.size() + 1);
        EXPECT_EQ(std::size_t(bytes.size()), m_oldBytes.size() + 1u) << "bytes after the text";
    }
    ExpectSettingsWritten();
    ExpectNoNewFileLeft();
}

TEST_P(TerminationSignal, DuringAPageWriteThePageIsRemovedAtTheEnd)
{
    std::unique_ptr<SignalWhileWriting> sender;
    std::string page;
    const int status = Run([&] {
        page = View()->GetPreviewPath();
        const std::string folder = std::filesystem::path(page).parent_path().string();
        sender = std::make_unique<SignalWhileWriting>(folder, GetParam().signal);
        ClickOnTab(CMyView::kPreviewTab);
    });
    ASSERT_TRUE(sender && sender->Sent()) << "the page was never seen being written";
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(page.empty());
    EXPECT_FALSE(std::filesystem::exists(page)) << "the preview file was left";
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(page).parent_path()))
        EXPECT_FALSE(e.path().filename().string().ends_with(".new")) << e.path();
    EXPECT_EQ(ReadAll(m_project), m_oldBytes);
    ExpectSettingsWritten();
}

// The question is a real dialog of the toolkit, open in its own event loop
// when the signal comes: it closes as cancelled, no other question is
// asked, and nothing is saved.
TEST_P(TerminationSignal, DuringAQuestionNothingIsSavedAndNoOtherIsAsked)
{
    CQtPrompts prompts;
    QTimer watch;
    int questions = 0;
    QWidget* asking = nullptr;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == asking)
            return;
        asking = modal;
        if (++questions == 1)
            ::kill(::getpid(), GetParam().signal);
    });
    const int status = Run(
        [&] {
            TypeOneLetter();
            watch.start(10);
            // A new document asks first whether to save the changed one.
            Choose(ID_FILE_NEW);
        },
        &prompts);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(ReadAll(m_project), m_oldBytes);
    ExpectSettingsWritten();
    ExpectNoNewFileLeft();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal,
    ::testing::Values(SignalCase{"TERM", SIGTERM}, SignalCase{"INT", SIGINT}, SignalCase{"HUP", SIGHUP}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

} // namespace
