#pragma once
// The ring between the scope's reader thread (the one producer) and the
// window's timer (the one consumer): 1024 slots of a sample and its time.
//
// The producer index names the slot written last, the consumer index the slot
// read last; equal means empty, and (producer + 1) & 0x3FF == consumer means
// full, so at most 1023 samples wait. No lock: each side writes only its own
// index, and the producer fills a slot before it publishes the index that
// names it.
#include "panels/scope/FdbSample.h"

#include <array>
#include <atomic>
#include <cstdint>

class ScopeRing {
public:
    static constexpr uint32_t kSlots = 1024;
    static constexpr uint32_t kMask = kSlots - 1;

    // Both indices back to 0 (the first sample then goes into slot 1). Only
    // while neither side is using the ring.
    void Reset();

    // Producer: false when the ring is full (nothing stored).
    bool TryPush(const uint8_t* sample, uint32_t timeMs);
    // Consumer: false when the ring is empty.
    bool TryPop(FdbSample& sample, uint32_t& timeMs);

    bool Empty() const { return m_producer.load(std::memory_order_acquire) == m_consumer.load(std::memory_order_acquire); }
    bool Full() const;
    uint32_t ProducerIndex() const { return m_producer.load(std::memory_order_acquire); }
    uint32_t ConsumerIndex() const { return m_consumer.load(std::memory_order_acquire); }

private:
    std::array<FdbSample, kSlots> m_samples{};
    std::array<uint32_t, kSlots> m_times{};
    std::atomic<uint32_t> m_producer{0};
    std::atomic<uint32_t> m_consumer{0};
};
