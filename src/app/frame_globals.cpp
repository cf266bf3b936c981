/*
 * Holds the window, start-up and presentation state that the threads share; ResetFrameGlobals
 * repeats each initial value, so a changed default must be changed in both places.
 */
#include "app/frame_globals.h"

std::atomic<intptr_t> hMainWnd{0};
platform::DisplayWindow* g_pDisplayWindow = nullptr;
int32_t bTestPlay = 0;
std::atomic<uint8_t> bInitDone{0};
std::atomic<int32_t> bAppActive{0};
int32_t bWindowed = 0;
int32_t bFrameTimer = 0;
int32_t bBltPresent = 0;
platform::Rect rcClientScreen{0, 0, 640, 480};

void ResetFrameGlobals() {
    hMainWnd = 0;
    g_pDisplayWindow = nullptr;
    bTestPlay = 0;
    bInitDone = 0;
    bAppActive = 0;
    bWindowed = 0;
    bFrameTimer = 0;
    bBltPresent = 0;
    rcClientScreen = {0, 0, 640, 480};
}
