/*
 * Hands off between one producer and one consumer without a lock. Each side advances its own index
 * with release stores and reads the other's with acquire loads, so a slot's contents are in place
 * before the index naming it is seen.
 */
#include "panels/scope/ScopeRing.h"

#include <cstring>

void ScopeRing::Reset()
{
    m_producer.store(0, std::memory_order_release);
    m_consumer.store(0, std::memory_order_release);
}

bool ScopeRing::Full() const
{
    return ((m_producer.load(std::memory_order_acquire) + 1) & kMask) == m_consumer.load(std::memory_order_acquire);
}

bool ScopeRing::TryPush(const uint8_t* sample, uint32_t timeMs)
{
    const uint32_t next = (m_producer.load(std::memory_order_relaxed) + 1) & kMask;
    if (next == m_consumer.load(std::memory_order_acquire))
        return false;
    // The slot after the last written one is filled before next is published; until then the
    // consumer cannot reach it.
    std::memcpy(m_samples[next].bytes.data(), sample, kFdbSampleBytes);
    m_times[next] = timeMs;
    m_producer.store(next, std::memory_order_release);
    return true;
}

bool ScopeRing::TryPop(FdbSample& sample, uint32_t& timeMs)
{
    const uint32_t consumer = m_consumer.load(std::memory_order_relaxed);
    if (consumer == m_producer.load(std::memory_order_acquire))
        return false;
    const uint32_t next = (consumer + 1) & kMask;
    // Copied out before the consumer index moves, since moving it frees the slot for the producer.
    sample = m_samples[next];
    timeMs = m_times[next];
    m_consumer.store(next, std::memory_order_release);
    return true;
}
