/*
 * Runs one scope session from the window's handlers. Start asks about lost data and saving, opens
 * the command link and the file, clears the stores and hands the node to the acquisition. Each run
 * timer Tick drains the ring into the stores and the file, then runs the memory check and status
 * step when their counters are due. Stop and CloseReader end a run through StopAcquisition, which
 * waits for the reader, takes what is left, closes the file, sends the stop write and restores the
 * baud rate.
 */
#include "panels/scope/ScopeSession.h"

#include "link/LinkForCommand.h"
#include "panels/scope/ScopeLink.h"
#include "platform/UiService.h"

#include <algorithm>
#include <chrono>

namespace {

const QString kWriteFailed = QStringLiteral("Error! Unable to write data file! Saving stopped.");

} // namespace

ScopeSession::ScopeSession(ScopeSessionView& view) : m_view(view), m_acq(m_ring) {}

ScopeSession::~ScopeSession()
{
    m_reader.Stop();
}

void ScopeSession::OpenReader()
{
    m_reader.Start([this] { m_acq.TimerCallback(); }, std::chrono::milliseconds(100), std::chrono::milliseconds(16));
}

void ScopeSession::CloseReader()
{
    // A run still on is ended as Stop ends it, so the file is closed and the stop write sent
    // before the thread goes.
    if (m_view.RunTimerOn()) {
        m_view.SetRunTimer(false);
        StopAcquisition();
    }
    m_reader.Stop();
}

// Run control.

void ScopeSession::Start(uint8_t node)
{
    // The question comes only when the stores hold points; a No leaves everything as it was.
    if (AnySeriesHasPoints() && !AskYesNo(kFdbDataLostText, kCaptionRequest, MsgIcon::Warning))
        return;
    m_saving = AskYesNo(QStringLiteral("Save data to file?"), kCaptionRequest, MsgIcon::Question);
    auto link = std::make_unique<LinkForCommand>();
    // The link is opened before the file is asked for, so a link failure creates no file.
    if (!link->Ok()) {
        m_saving = false;
        ShowMessage(LinkOpenFailureText(), kCaptionError, MsgIcon::Error);
        return;
    }
    if (m_saving) {
        QString path;
        if (!AskSaveFile(FileRequest(QStringLiteral("Save Data to File"), kFdbFilter, QStringLiteral("fdbsm")), path)) {
            m_saving = false;
            return;
        }
        if (!m_writer.Create(path)) {
            m_saving = false;
            ShowMessage(QStringLiteral("Error! Unable to open data file! Acquisition aborted!"), kCaptionError,
                        MsgIcon::Error);
            return;
        }
    }
    // Held for the whole run and released at the end of StopAcquisition.
    m_runLink = std::move(link);
    ClearStores();
    m_view.ShowRunStarting();
    ReadGains(node);
    m_view.SetRunTimer(true);
    m_currentTime = 0;
    m_memoryTicks = m_statusTicks = 0;
    // Last, after the run timer is on, so samples are drained as soon as the reader queues them.
    m_acq.BeginRun(node);
}

void ScopeSession::Stop()
{
    m_view.SetRunTimer(false);
    StopAcquisition();
}

void ScopeSession::StopAcquisition()
{
    m_acq.EndRun();
    TakeQueuedSamples(); // what the reader queued before it stopped
    m_view.ShowRunEnded();
    StopSaving();
    // The stop image is the reader's last block, which the window may read only now that the
    // reader has stopped.
    SendScopeStopWrite(m_acq.RunNode(), m_acq.StopImage());
    RestoreScopeBaud();
    m_acq.ClearReadError();
    m_runLink.reset();
}

void ScopeSession::Tick(int ticks)
{
    // A failed read stops the run; StopAcquisition still takes the samples queued before the
    // failure.
    if (m_acq.ReadError()) {
        Stop();
        ShowMessage(QStringLiteral("Unable to read data from drive! Acquisition Aborted!"), kCaptionMessage,
                    MsgIcon::Error);
    }
    // A tick count below 1 counts as 1, so both counters always advance.
    DrainScopeRing(std::max(1, ticks));
}

void ScopeSession::DrainScopeRing(int ticks)
{
    TakeQueuedSamples();
    m_memoryTicks += ticks;
    if (m_memoryTicks >= kMemoryTicks) {
        m_memoryTicks = 0;
        ShowFreeMemory();
        if (m_memoryLoad > kMemoryLoadLimit && m_view.RunTimerOn()) {
            // The reader stops before the box is up: while it waits for an
            // answer nothing drains the ring.
            Stop();
            ShowMessage(QStringLiteral("The system ran out of memory. Acquisition stopped!"), kCaptionMessage,
                        MsgIcon::Error);
            return;
        }
    }
    m_statusTicks += ticks;
    // The counter is reset only when the status step runs.
    if (m_statusTicks <= kStatusTicks)
        return;
    m_statusTicks = 0;
    m_view.ShowRunTime(m_currentTime);
}

void ScopeSession::TakeQueuedSamples()
{
    FdbSample sample;
    uint32_t t = 0;
    bool any = false;
    while (m_ring.TryPop(sample, t)) {
        any = true;
        // Times only grow within a run, so the last popped sample is the newest.
        m_currentTime = t;
        const auto values = FdbSeriesValues(sample.bytes.data());
        for (int k = 0; k < kScopeSeriesCount; ++k) {
            AddPoint(k, t, values[size_t(k)]);
            SaveFdbRecord(k, t, values[size_t(k)]);
        }
    }
    // Called on every drain, even when nothing was popped, so the writer can flush when it is due
    // without new records.
    FlushRecords();
    if (any)
        m_view.ShowNewPoints();
}

// The data file.

void ScopeSession::SaveFdbRecord(int series, double t, double value)
{
    // A failed write turns saving off, so the rest of the drain writes nothing and the error is
    // shown once.
    if (m_saving && !m_writer.Write(uint32_t(series), t, value))
        SavingFailed();
}

void ScopeSession::FlushRecords()
{
    if (m_saving && !m_writer.FlushIfDue())
        SavingFailed();
}

void ScopeSession::SavingFailed()
{
    m_saving = false;
    ShowMessage(kWriteFailed, kCaptionError, MsgIcon::Error);
}

void ScopeSession::StopSaving()
{
    // When saving already failed, its message was shown, so a failing Close is then not reported
    // again.
    const bool wasSaving = m_saving;
    m_saving = false;
    if (!m_writer.IsOpen())
        return;
    if (!m_writer.Close() && wasSaving)
        ShowMessage(kWriteFailed, kCaptionError, MsgIcon::Error);
}

// Gains and memory.

void ScopeSession::ReadGains(uint8_t node)
{
    FdbGainTexts texts;
    for (QString& t : texts)
        t = QStringLiteral("????");
    WithLinkForCommand([&] { return ReadFdbGains(node, texts); });
    m_view.ShowGains(texts);
}

void ScopeSession::ShowFreeMemory()
{
    m_memoryLoad = MemoryLoadPercent();
    m_view.ShowMemoryLoad(m_memoryLoad);
}

// The stores.

void ScopeSession::AddPoint(int series, double x, double y)
{
    ScopeSeriesStore& store = m_store[size_t(series)];
    // From the point before, so that the line that joins it is new too.
    const double from = store.Empty() ? x : std::min(x, store.MaxX());
    store.Append(x, y);
    if (m_newPoints)
        *m_newPoints = {std::min(m_newPoints->minimum, from), std::max(m_newPoints->maximum, x)};
    else
        m_newPoints = AxisRange{from, x};
}

void ScopeSession::ClearStores()
{
    for (ScopeSeriesStore& s : m_store)
        s.Clear();
    m_newPoints.reset();
}

std::optional<AxisRange> ScopeSession::TakeNewPoints()
{
    // Taking clears the range, so each new point's time is reported once.
    std::optional<AxisRange> taken = m_newPoints;
    m_newPoints.reset();
    return taken;
}

double ScopeSession::MaxSeriesX() const
{
    // Starts at 0, so with every store empty, or only negative times, the result is 0.
    double x = 0;
    for (const ScopeSeriesStore& s : m_store)
        if (!s.Empty())
            x = std::max(x, s.MaxX());
    return x;
}

bool ScopeSession::AnySeriesHasPoints() const
{
    for (const ScopeSeriesStore& s : m_store)
        if (!s.Empty())
            return true;
    return false;
}
