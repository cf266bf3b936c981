#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the Windows
// multimedia timer. Compare two readings only through their unsigned difference.
uint32_t TimeMs();

// Sleeps at least `ms` milliseconds. On the virtual clock it advances the
// virtual time by `ms` instead (and yields), so paced loops run at full speed.
void Sleep(uint32_t ms);

// Sleeps until TimeMs() reads `ms` (returns at once when that time has come:
// the signed distance to it is not positive). One wake-up instead of a
// Sleep(1) loop; on the virtual clock it moves the virtual time there.
void SleepUntil(uint32_t ms);

// Test double: while on, TimeMs() reads a virtual time that only
// SetVirtualTime, AdvanceVirtualTime and Sleep move. Thread-safe.
void UseVirtualClock(bool on);
bool IsVirtualClock();
void SetVirtualTime(uint32_t ms);
void AdvanceVirtualTime(uint32_t ms);

}  // namespace platform
