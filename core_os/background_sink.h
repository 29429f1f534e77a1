#pragma once

#include "core_base/byte_sink.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Hands the pieces written to it on to another sink from a thread of its
// own, gathered into large buffers, so that making the output and writing
// it (converting it, the system's copying) overlap. Only that thread uses
// the next sink until Finish() returns. A failure of the next sink is
// thrown again to the writer by the next Write() or by Finish().
class BackgroundSink final : public ByteSink
{
public:
    explicit BackgroundSink(ByteSink& next);
    // Without Finish(), whatever is still queued is dropped.
    ~BackgroundSink() override;
    BackgroundSink(const BackgroundSink&) = delete;
    BackgroundSink& operator=(const BackgroundSink&) = delete;

    using ByteSink::Write;
    void Write(const char* data, std::size_t size) override;
    // Passes on everything written and waits until the next sink has it.
    void Finish();

private:
    void HandOver();
    void Run();
    void Stop(bool drop);
    void ThrowIfFailed();

    ByteSink& m_next;
    std::string m_current;
    std::mutex m_mutex;
    std::condition_variable m_queued; // a buffer is queued, or the thread is to stop
    std::condition_variable m_taken; // a buffer was written, or writing failed
    std::deque<std::string> m_queue;
    std::vector<std::string> m_spare;
    bool m_stop = false;
    bool m_drop = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};
