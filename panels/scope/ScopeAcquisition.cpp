/*
 * Runs the reader side of a scope run. Each timer invocation, guarded by the busy flag, either
 * counts down the start skip or reads one block through the block reader. It then queues each of
 * the block's samples with a time built from the differences between sample ticks. BeginRun and
 * EndRun bracket a run from the window. EndRun waits for the busy flag to clear, after which the
 * window may read the reader's copy of the last block.
 */
#include "panels/scope/ScopeAcquisition.h"

#include "link/Exchange.h"
#include "platform/Clock.h"

ScopeAcquisition::ScopeAcquisition(ScopeRing& ring, BlockReader reader)
    : m_ring(ring), m_reader(reader ? std::move(reader) : BlockReader(&ReadRegsTo))
{
}

void ScopeAcquisition::TimerCallback()
{
    // exchange returns the old value: an invocation that overlaps a busy one returns at once and
    // leaves the flag set.
    if (m_busy.exchange(true))
        return;
    if (m_running.load()) {
        if (m_startSkip.load() > 0) {
            m_startSkip.fetch_sub(1);
        } else if (ReadScopeBlock() == 1) {
            m_running.store(false);
            m_readError.store(true);
        }
    }
    m_busy.store(false);
}

int ScopeAcquisition::ReadScopeBlock()
{
    if (m_reader(m_node, kScopeBlockRegister, kScopeBlockRegisters, m_block.data()) != 0)
        return 1;
    m_lastBlock = m_block;
    const int n = ScopeBlockCount(m_block.data());
    for (int i = 0; i < n; ++i)
        Queue(ScopeBlockSample(m_block.data(), i));
    return 0;
}

// The sample's time from its tick, then into the ring.
void ScopeAcquisition::Queue(const uint8_t* sample)
{
    const uint16_t tick = FdbSampleTick(sample);
    if (m_firstPending) {
        m_firstPending = false;
        m_time = 0;
    } else {
        // The difference is taken in 16 bits, so a wrapped counter counts as a short step: tick 2
        // after tick 65534 gives 4 ticks, times kScopeTickMs.
        m_time += uint32_t(uint16_t(tick - m_lastTick)) * kScopeTickMs;
    }
    m_lastTick = tick;
    while (!m_ring.TryPush(sample, m_time)) {
        if (!m_running.load())
            return; // nobody drains a stopped run
        TheClock().Sleep(1);
    }
}

void ScopeAcquisition::BeginRun(uint8_t node)
{
    // The reader's plain fields are reset only once no invocation is in progress.
    WaitIdle();
    m_ring.Reset();
    m_firstPending = true;
    m_time = 0;
    m_lastTick = 0;
    m_node = node;
    m_lastBlock.fill(0);
    m_readError.store(false);
    m_startSkip.store(kStartSkip);
    m_running.store(true);
}

bool ScopeAcquisition::EndRun()
{
    m_running.store(false);
    TheClock().Sleep(kStopWaitMs);
    return WaitIdle();
}

bool ScopeAcquisition::WaitIdle()
{
    for (int waited = 0; m_busy.load(); ++waited) {
        if (waited >= kIdleWaitMs)
            return false;
        TheClock().Sleep(1);
    }
    return true;
}

ScopeBlockImage ScopeAcquisition::StopImage() const
{
    ScopeBlockImage image = m_lastBlock;
    // Bytes 0 and 1 are the first register in wire order.
    image[0] = 0;
    image[1] = 0;
    return image;
}
