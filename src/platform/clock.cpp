#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

namespace {

std::atomic<bool> g_virtual{false};
std::atomic<uint32_t> g_virtualTime{0};

}  // namespace

uint32_t TimeMs() {
    if (g_virtual.load(std::memory_order_acquire)) {
        return g_virtualTime.load(std::memory_order_acquire);
    }
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Truncation to 32 bits gives the wrap-around of the multimedia timer.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Sleep(uint32_t ms) {
    if (g_virtual.load(std::memory_order_acquire)) {
        g_virtualTime.fetch_add(ms, std::memory_order_acq_rel);
        // A tiny real pause, so that threads polling in a loop still let the
        // others run.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SleepUntil(uint32_t ms) {
    if (g_virtual.load(std::memory_order_acquire)) {
        uint32_t now = g_virtualTime.load(std::memory_order_acquire);
        // Only forward: another thread may have moved the time on meanwhile.
        while (int32_t(ms - now) > 0 &&
               !g_virtualTime.compare_exchange_weak(now, ms, std::memory_order_acq_rel)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        return;
    }
    using namespace std::chrono;
    const auto now = steady_clock::now();
    const auto sinceStart = duration_cast<milliseconds>(now.time_since_epoch());
    const int32_t ahead = int32_t(ms - static_cast<uint32_t>(sinceStart.count()));
    if (ahead <= 0) return;
    // TimeMs() turns to `ms` at the start of that millisecond.
    std::this_thread::sleep_until(steady_clock::time_point(sinceStart + milliseconds(ahead)));
}

void UseVirtualClock(bool on) {
    g_virtual.store(on, std::memory_order_release);
}

bool IsVirtualClock() {
    return g_virtual.load(std::memory_order_acquire);
}

void SetVirtualTime(uint32_t ms) {
    g_virtualTime.store(ms, std::memory_order_release);
}

void AdvanceVirtualTime(uint32_t ms) {
    g_virtualTime.fetch_add(ms, std::memory_order_acq_rel);
}

}  // namespace platform
