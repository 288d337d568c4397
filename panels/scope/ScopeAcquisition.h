#pragma once
// One scope run: the reader step that runs on the reader thread (fetch the
// drive's scope block, give each sample its time, queue it in the ring) and
// the run state that it shares with the window.
//
// Shared between the threads, atomically: running, read error, reader busy and
// the start skip count. Everything else of the reader (first-sample flag,
// time, last tick, run node, its copy of the last block) is touched by the
// window only while the reader is idle: before a run is set running, and
// after EndRun has seen the reader finish.
#include "panels/scope/FdbSample.h"
#include "panels/scope/ScopeRing.h"

#include <atomic>
#include <cstdint>
#include <functional>

class ScopeAcquisition {
public:
    // Reads count registers from first of unit into wire-order bytes: 0 ok.
    using BlockReader = std::function<int(uint8_t unit, uint16_t first, uint16_t count, uint8_t* wireBytes)>;

    // Reader invocations skipped after Start before the first read.
    static constexpr int kStartSkip = 20;
    // How long EndRun waits for a read in progress, in 1 ms steps.
    static constexpr int kIdleWaitMs = 5000;
    // The pause of EndRun after running is cleared.
    static constexpr uint32_t kStopWaitMs = 100;

    // reader: the register exchange's ReadRegsTo unless a test gives another.
    explicit ScopeAcquisition(ScopeRing& ring, BlockReader reader = {});

    // Reader thread: one timer invocation. Skips when an earlier one is still
    // busy; reads only while a run is on and its start skip has run out.
    void TimerCallback();
    // One block read: 0 with its samples queued, 1 when the read failed
    // (nothing queued). A full ring is waited on, 1 ms at a time, until the
    // window takes a sample or the run stops (the sample is then dropped).
    int ReadScopeBlock();

    // Window: resets the ring and the time base and starts a run on node;
    // running is set last.
    void BeginRun(uint8_t node);
    // Window: clears running, waits 100 ms so that a read in progress can
    // finish, then waits (bounded) until no reader invocation is in progress
    // after all. True when the reader is idle.
    bool EndRun();

    bool Running() const { return m_running.load(); }
    bool ReadError() const { return m_readError.load(); }
    void ClearReadError() { m_readError.store(false); }
    bool ReaderBusy() const { return m_busy.load(); }
    int StartSkip() const { return m_startSkip.load(); }
    uint8_t RunNode() const { return m_node; }

    // After EndRun: the image of the stop write, the last block this run read
    // with its first register set to 0 (all zeros when it read none).
    ScopeBlockImage StopImage() const;

private:
    bool WaitIdle();
    void Queue(const uint8_t* sample);

    ScopeRing& m_ring;
    BlockReader m_reader;

    std::atomic<bool> m_running{false};
    std::atomic<bool> m_readError{false};
    std::atomic<bool> m_busy{false};
    std::atomic<int> m_startSkip{0};

    bool m_firstPending = true;
    uint32_t m_time = 0;
    uint16_t m_lastTick = 0;
    uint8_t m_node = 1;
    ScopeBlockImage m_block{};
    ScopeBlockImage m_lastBlock{};
};
