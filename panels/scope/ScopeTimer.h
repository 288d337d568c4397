#pragma once
// The scope's periodic reader: a thread of its own that calls one function
// after a due time and then once per period, for as long as it exists. A late
// invocation is not repeated: the next one keeps the period from the last.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class ScopeTimer {
public:
    ScopeTimer() = default;
    ~ScopeTimer() { Stop(); }
    ScopeTimer(const ScopeTimer&) = delete;
    ScopeTimer& operator=(const ScopeTimer&) = delete;

    // Starts calling callback on the timer's thread (a running timer is stopped first).
    void Start(std::function<void()> callback, std::chrono::milliseconds due, std::chrono::milliseconds period);
    // Stops and waits until an invocation in progress has returned.
    void Stop();
    bool Active() const { return m_thread.joinable(); }

private:
    void Run(std::function<void()> callback, std::chrono::milliseconds due, std::chrono::milliseconds period);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};
