// Two threads through the scope ring, built with ThreadSanitizer: the producer
// pushes numbered samples as fast as the ring takes them, the consumer pops
// and checks that every number arrives once, in order, with its time.
#include "panels/scope/ScopeRing.h"

#include <cstdio>
#include <cstring>
#include <thread>

int main()
{
    constexpr uint32_t kSamples = 2'000'000;
    static ScopeRing ring;
    std::thread producer([] {
        uint8_t sample[kFdbSampleBytes] = {};
        for (uint32_t n = 1; n <= kSamples; ++n) {
            std::memcpy(sample, &n, sizeof n);
            std::memcpy(sample + 24, &n, sizeof n);
            while (!ring.TryPush(sample, n * 4))
                std::this_thread::yield();
        }
    });
    uint32_t expected = 1;
    int failures = 0;
    FdbSample s;
    uint32_t t = 0;
    while (expected <= kSamples) {
        if (!ring.TryPop(s, t)) {
            std::this_thread::yield();
            continue;
        }
        uint32_t head = 0, tail = 0;
        std::memcpy(&head, s.bytes.data(), sizeof head);
        std::memcpy(&tail, s.bytes.data() + 24, sizeof tail);
        if (head != expected || tail != expected || t != expected * 4) {
            if (++failures < 10)
                std::fprintf(stderr, "sample %u: got %u/%u at %u\n", expected, head, tail, t);
        }
        ++expected;
    }
    producer.join();
    if (!ring.Empty())
        ++failures;
    std::printf("%u samples through the ring, %d out of sequence\n", kSamples, failures);
    return failures == 0 ? 0 : 1;
}
