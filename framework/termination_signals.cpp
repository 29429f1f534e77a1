#include "framework/termination_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};
std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Only what is safe in a signal handler: a lock-free flag and one write to
// a pipe that the event loop watches.
void OnTerminationSignal(int signal)
{
    g_requested.store(true);
    const char byte = char(signal);
    (void)!::write(g_signalPipe[1], &byte, 1);
}

} // namespace

void CatchTerminationSignals()
{
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void QuitEventLoopOnTerminationSignals()
{
    static bool watched = false;
    CatchTerminationSignals();
    if (watched || g_signalPipe[0] < 0 || !QCoreApplication::instance())
        return;
    watched = true;
    // A signal caught before this point left its byte in the pipe, so the
    // notifier still sees it.
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) { }
        // exit(), not quit(): quit() would first ask every window to close,
        // and a save prompt could then keep the signal from ending anything.
        QCoreApplication::exit(0);
    });
}

bool TerminationRequested() { return g_requested.load(); }
