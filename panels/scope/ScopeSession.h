#pragma once
// One session of the motor feedback scope, without widgets: the reader thread
// and the run (ring and acquisition), the ten series' stores and the run's
// data file. The window calls it from its handlers and observes it through
// ScopeSessionView, as the terminal's window observes the terminal's loop; a
// test drives it with a view of its own.
#include "panels/scope/FdbFiles.h"
#include "panels/scope/FdbGains.h"
#include "panels/scope/ScopeAcquisition.h"
#include "panels/scope/ScopeRing.h"
#include "panels/scope/ScopeStore.h"
#include "panels/scope/ScopeTimer.h"
#include "panels/scope/ScopeView.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class LinkForCommand;

inline const QString kFdbDataLostText = QStringLiteral("Warning! Current data will be lost! Continue?");
inline const QString kFdbFilter = QStringLiteral("Feedback Scope Monitor Files|*.fdbsm");

// What a session drives on its window.
class ScopeSessionView {
public:
    virtual ~ScopeSessionView() = default;
    // A run starts: the stores were cleared; the chart goes to 0 .. time
    // frame, the run's controls are set and, when autoscrolling, the axes and
    // panning go off.
    virtual void ShowRunStarting() = 0;
    // The run ended: controls, axes and panning back, the end time shown.
    virtual void ShowRunEnded() = 0;
    // The run timer whose ticks drain the ring.
    virtual void SetRunTimer(bool on) = 0;
    virtual bool RunTimerOn() const = 0;
    // Points were added to the stores.
    virtual void ShowNewPoints() = 0;
    // The status step of a run: the time of the newest sample, in ms.
    virtual void ShowRunTime(double currentMs) = 0;
    // The memory load in percent, for the caption.
    virtual void ShowMemoryLoad(uint32_t load) = 0;
    virtual void ShowGains(const FdbGainTexts& texts) = 0;
};

class ScopeSession {
public:
    // Milliseconds of run timer ticks between memory checks and between
    // status steps (a status step on the 41st).
    static constexpr int kMemoryTicks = 200;
    static constexpr int kStatusTicks = 40;
    // A memory load above this stops the run.
    static constexpr uint32_t kMemoryLoadLimit = 98;

    explicit ScopeSession(ScopeSessionView& view);
    ~ScopeSession();
    ScopeSession(const ScopeSession&) = delete;
    ScopeSession& operator=(const ScopeSession&) = delete;

    // The window is shown: the reader thread starts, idle until a run.
    void OpenReader();
    // The window closes: a run is stopped first, then the reader thread ends.
    void CloseReader();

    // "Start Acq.": asks what the run replaces and whether to save, opens the
    // link and the data file, then starts the run on node.
    void Start(uint8_t node);
    // "Stop Acq.": the run timer off, then the run ends.
    void Stop();
    // One run timer tick, worth ticks milliseconds: a failed read stops the
    // run and is told; then the queued samples go into the stores and the
    // file, and the memory check and status step come when their time has.
    void Tick(int ticks = 1);

    // The gains of node into the view ("????" where a read failed).
    void ReadGains(uint8_t node);
    // Queries the memory load and shows it.
    void ShowFreeMemory();

    const ScopeSeriesStore& Store(int i) const { return m_store[size_t(i)]; }
    void AddPoint(int series, double x, double y);
    void ClearStores();
    double MaxSeriesX() const;
    bool AnySeriesHasPoints() const;
    // The time range of the points added since the last call (from the point
    // before the first of them in its series), if any.
    std::optional<AxisRange> TakeNewPoints();

    ScopeAcquisition& Acquisition() { return m_acq; }
    uint32_t MemoryLoad() const { return m_memoryLoad; }
    double CurrentTime() const { return m_currentTime; }

private:
    void StopAcquisition();
    void DrainScopeRing(int ticks);
    void TakeQueuedSamples();
    void SaveFdbRecord(int series, double t, double value);
    void FlushRecords();
    void StopSaving();
    void SavingFailed();

    ScopeSessionView& m_view;
    ScopeRing m_ring;
    ScopeAcquisition m_acq;
    ScopeTimer m_reader;
    std::unique_ptr<LinkForCommand> m_runLink;
    FdbSampleWriter m_writer;
    bool m_saving = false;

    std::array<ScopeSeriesStore, kScopeSeriesCount> m_store;
    std::optional<AxisRange> m_newPoints;

    double m_currentTime = 0;
    int m_memoryTicks = 0;
    int m_statusTicks = 0;
    uint32_t m_memoryLoad = 0;
};
