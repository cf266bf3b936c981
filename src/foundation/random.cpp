/*
 * Keeps the process-wide random state in one atomic that is advanced without a mutex.
 */
#include "foundation/random.h"

#include <atomic>

namespace {
std::atomic<uint32_t> g_seed{1};
}

int Rand() {
    uint32_t seed = g_seed.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = seed * 214013u + 2531011u;
    } while (!g_seed.compare_exchange_weak(seed, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

void SRand(uint32_t seed) {
    g_seed.store(seed, std::memory_order_relaxed);
}
