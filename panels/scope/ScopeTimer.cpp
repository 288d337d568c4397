/*
 * Runs a callback on a thread of its own. Start stops any running thread, clears the stop flag and
 * launches Run. Run waits under the mutex until the next due time, or returns once Stop sets the
 * flag and wakes it.
 */
#include "panels/scope/ScopeTimer.h"

void ScopeTimer::Start(std::function<void()> callback, std::chrono::milliseconds due, std::chrono::milliseconds period)
{
    Stop();
    // The flag is cleared only after Stop has joined the old thread, so no old thread can still
    // read it.
    m_stop = false;
    m_thread = std::thread(&ScopeTimer::Run, this, std::move(callback), due, period);
}

void ScopeTimer::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ScopeTimer::Run(std::function<void()> callback, std::chrono::milliseconds due, std::chrono::milliseconds period)
{
    using clock = std::chrono::steady_clock;
    auto next = clock::now() + due;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_wake.wait_until(lock, next, [this] { return m_stop; }))
            return;
        // The mutex is released while the callback runs, so Stop can set the flag meanwhile; its
        // join then waits for the callback to return.
        lock.unlock();
        callback();
        lock.lock();
        next += period;
        const auto now = clock::now();
        // Missed periods are dropped. With a period of 100 ms and a callback ending 350 ms after
        // its due time, next is due plus 100, which has passed, so it becomes now plus 100.
        if (next < now)
            next = now + period;
    }
}
