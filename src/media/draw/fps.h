#pragma once

#include <cstdint>

struct SD;

// Frame pacing and frame counting on the millisecond timer. Every time
// comparison takes the unsigned difference of two readings, so the 32-bit
// timer may wrap. Each clock starts at its first call.
uint32_t FpsMarkFrameStart();
uint32_t FpsGetProcessTime(int32_t update);
int32_t FpsCountFrames(int32_t count);
// Rate limiter: true at most once every 1000 ÷ fps (integer) milliseconds.
bool FpsIsFrameDue(uint32_t fps);
// Direct3D without vertical sync: frame k of a period is released at the
// period's start + k × 1000 ÷ fps; the frame that completes a period starts the next.
bool FpsWait(uint32_t fps, int32_t showDebug, SD* font);
// When the next frame is due (a TimeMs() reading): the time FpsIsFrameDue
// next lets a frame through, or the first millisecond in which FpsWait
// releases the next frame of its period. Valid after a call that said "not
// yet"; the waits sleep until then instead of polling the timer.
uint32_t FpsFrameDueTime();
uint32_t FpsWaitDueTime(uint32_t fps);
// Sleeps until the next FpsIsFrameDue / FpsWait lets a frame through, and
// makes that call (its other effects, the debug text of FpsWait included, as
// in a Sleep(1) polling loop).
void FpsSleepUntilFrameDue(uint32_t fps);
void FpsSleepInWait(uint32_t fps, int32_t showDebug, SD* font);
// Back to the state at process start (tests).
void FpsReset();
