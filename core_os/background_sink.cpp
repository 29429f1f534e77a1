/*
 * Passes written bytes through a bounded queue to a thread that feeds the next sink. Write fills
 * m_current, which belongs to the writer alone; HandOver moves it into the queue, and Run takes it
 * out and returns the emptied buffer for reuse. The mutex guards the queue, the spare buffers, the
 * flags and the stored failure.
 */
#include "core_os/background_sink.h"

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
// Buffers waiting for the thread; the writer waits when this many are.
constexpr std::size_t kMaxQueued = 3;

} // namespace

BackgroundSink::BackgroundSink(ByteSink& next) : m_next(next)
{
    m_current.reserve(kBufferSize);
    // Started last, since Run uses the other members at once.
    m_thread = std::thread([this] { Run(); });
}

BackgroundSink::~BackgroundSink() { Stop(true); }

void BackgroundSink::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return !m_queue.empty() || m_stop; });
        // A plain stop still drains the queue, because the loop ends only once it is empty; a drop
        // or a failure abandons what is left.
        if (m_queue.empty() || m_drop || m_failure)
            return;
        std::string buffer = std::move(m_queue.front());
        m_queue.pop_front();
        // Unlocked during the slow write, so that the writer can go on queueing.
        lock.unlock();
        std::exception_ptr failure;
        try {
            m_next.Write(buffer.data(), buffer.size());
        } catch (...) {
            failure = std::current_exception();
        }
        // Clearing keeps the capacity, which saves an allocation when the buffer is reused.
        buffer.clear();
        lock.lock();
        m_spare.push_back(std::move(buffer));
        if (failure)
            m_failure = failure;
        m_taken.notify_all();
        if (m_failure)
            return;
    }
}

void BackgroundSink::ThrowIfFailed()
{
    std::lock_guard lock(m_mutex);
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void BackgroundSink::HandOver()
{
    std::unique_lock lock(m_mutex);
    // A failure must end this wait too, as the thread has then stopped taking buffers.
    m_taken.wait(lock, [this] { return m_queue.size() < kMaxQueued || m_failure; });
    if (m_failure)
        std::rethrow_exception(m_failure);
    m_queue.push_back(std::move(m_current));
    if (m_spare.empty()) {
        m_current = std::string();
        m_current.reserve(kBufferSize);
    } else {
        m_current = std::move(m_spare.back());
        m_spare.pop_back();
    }
    m_queued.notify_one();
}

void BackgroundSink::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const std::size_t n = std::min(size, kBufferSize - m_current.size());
        m_current.append(data, n);
        data += n;
        size -= n;
        if (m_current.size() == kBufferSize)
            HandOver();
    }
}

void BackgroundSink::Stop(bool drop)
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_drop = m_drop || drop;
    }
    m_queued.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundSink::Finish()
{
    if (!m_current.empty())
        HandOver();
    Stop(false);
    // Checked after the join, when failures from the last buffers are known.
    ThrowIfFailed();
}
