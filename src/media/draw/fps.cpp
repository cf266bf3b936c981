/*
 * Paces and counts frames on a millisecond timer, with all state in one global that FpsReset
 * restores. Two independent limiters share it: one spaces frames by a whole-millisecond interval,
 * the other, active only under Direct3D, places them at fractional offsets inside a period. The
 * sleeping versions ask their limiter again after each sleep, so waking early only costs another
 * round.
 */
#include "media/draw/fps.h"

#include <cmath>

#include "media/draw/dd_context.h"
#include "media/draw/dd_debug_text.h"
#include "platform/clock.h"

namespace {

struct Ring {
    uint32_t samples[16] = {};
    int index = 0;
    uint32_t average = 0;

    void Add(uint32_t v) {
        samples[index] = v;
        index = (index + 1) & 15;
        // The average is recomputed only when the index wraps, so it stays 0 until 16 samples are
        // in and then changes once per 16. The 64-bit sum has room for 16 full 32-bit samples.
        if (index == 0) {
            uint64_t sum = 0;
            for (uint32_t s : samples) sum += s;
            average = uint32_t(sum >> 4);
        }
    }
};

struct FpsState {
    uint32_t dwFrameStart = 0;
    uint32_t dwProcessTime = 1;
    bool bCountStarted = false;
    uint32_t dwCountStart = 0;
    int32_t nCounted = 0;
    int32_t nLastCount = 0;
    bool bDueStarted = false;
    uint32_t dwNextDue = 0;
    bool bOneSecStarted = false;
    uint32_t dwTime_OneSec = 0;
    uint32_t nFrameCt_OneSec = 0;
    Ring processRing, countRing;
    bool bSampleLatch = true;
};

FpsState g_fps;

// How far after the period's start the next frame of the period is due.
double WaitDueOffset(uint32_t fps) {
    // The fraction is kept: at 60 fps, frame 3 is due at 50 ms, where whole 16 ms steps would give
    // 48.
    return double(g_fps.nFrameCt_OneSec) * (1000.0 / double(fps));
}

}  // namespace

void FpsReset() {
    g_fps = FpsState{};
}

uint32_t FpsMarkFrameStart() {
    g_fps.dwFrameStart = platform::TimeMs();
    return g_fps.dwFrameStart;
}

uint32_t FpsGetProcessTime(int32_t update) {
    if (update) g_fps.dwProcessTime = platform::TimeMs() - g_fps.dwFrameStart;
    return g_fps.dwProcessTime;
}

int32_t FpsCountFrames(int32_t count) {
    if (!count) return g_fps.nLastCount;
    const uint32_t now = platform::TimeMs();
    if (!g_fps.bCountStarted) {
        g_fps.bCountStarted = true;
        g_fps.dwCountStart = now;
    }
    if (now - g_fps.dwCountStart >= 1000u) {
        // The call that closes a window is counted in neither window.
        g_fps.nLastCount = g_fps.nCounted;
        g_fps.nCounted = 0;
        g_fps.dwCountStart = now;
        return g_fps.nLastCount;
    }
    ++g_fps.nCounted;
    return g_fps.nLastCount;
}

bool FpsIsFrameDue(uint32_t fps) {
    const uint32_t now = platform::TimeMs();
    if (fps == 0) return true;
    if (!g_fps.bDueStarted) {
        g_fps.bDueStarted = true;
        g_fps.dwNextDue = now;
    }
    // Before the due time while the signed distance to it is negative.
    if (int32_t(now - g_fps.dwNextDue) < 0) return false;
    // The interval counts from now, not from the old due time, so a late frame shifts the later
    // ones instead of letting a burst through.
    g_fps.dwNextDue = now + 1000u / fps;
    return true;
}

bool FpsWait(uint32_t fps, int32_t showDebug, SD* font) {
    if (!lpDTCon || fps == 0) return true;
    // A caller may poll many times per frame; the latch lets in one pair of samples, then stays
    // shut until a frame is released with the debug text.
    if (showDebug && font && g_fps.bSampleLatch) {
        g_fps.bSampleLatch = false;
        g_fps.processRing.Add(FpsGetProcessTime(0));
        g_fps.countRing.Add(uint32_t(FpsCountFrames(0)));
    }
    const uint32_t now = platform::TimeMs();
    if (!g_fps.bOneSecStarted) {
        g_fps.bOneSecStarted = true;
        g_fps.dwTime_OneSec = now;
    }
    if (WaitDueOffset(fps) > double(now - g_fps.dwTime_OneSec)) return false;
    if (++g_fps.nFrameCt_OneSec >= fps) {
        g_fps.nFrameCt_OneSec = 0;
        g_fps.dwTime_OneSec = now;
    }
    if (showDebug && font) {
        DDDebugPrintf(&BackBuffer, 0, 16, 8, 16, font,
                      "FPS-Ave %u(%u)\ndwTime_OneSec %u\nnFrameCt_OneSec %u",
                      g_fps.countRing.average, g_fps.processRing.average, g_fps.dwTime_OneSec,
                      g_fps.nFrameCt_OneSec);
        g_fps.bSampleLatch = true;
    }
    return true;
}

uint32_t FpsFrameDueTime() {
    return g_fps.dwNextDue;
}

// At 60 fps, frame 1 is due 16.67 ms into the period, so this gives 17; rounding down to 16 would
// wake the sleeper before FpsWait agrees.
uint32_t FpsWaitDueTime(uint32_t fps) {
    if (fps == 0) return platform::TimeMs();
    // The first whole millisecond at which the elapsed time reaches the offset.
    return g_fps.dwTime_OneSec + uint32_t(std::ceil(WaitDueOffset(fps)));
}

void FpsSleepUntilFrameDue(uint32_t fps) {
    while (!FpsIsFrameDue(fps)) platform::SleepUntil(FpsFrameDueTime());
}

void FpsSleepInWait(uint32_t fps, int32_t showDebug, SD* font) {
    while (!FpsWait(fps, showDebug, font)) platform::SleepUntil(FpsWaitDueTime(fps));
}
