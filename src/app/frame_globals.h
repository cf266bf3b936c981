#pragma once

#include <atomic>
#include <cstdint>

#include "platform/gfx/pixel_surface.h"
#include "platform/messages.h"
#include "scenes/framework/window_messages.h"

namespace platform {
class DisplayWindow;
}

// The frame's globals: the window, the start-up state and the presentation
// flags that the drawing threads read.

// Show commands (the Windows values the start-up passes around).
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;  // how the authoring program starts a test play

// The game window's handle for every subsystem (0 before InitGame sets it and
// after WM_DESTROY); it is the address of the display window.
extern std::atomic<intptr_t> hMainWnd;
// The display window, owned by WinMain; null outside its life.
extern platform::DisplayWindow* g_pDisplayWindow;

extern int32_t bTestPlay;
extern std::atomic<uint8_t> bInitDone;
// wParam of the last WM_ACTIVATEAPP; written by the window thread, read by the workers.
extern std::atomic<int32_t> bAppActive;
extern int32_t bWindowed;
// Read by the event thread's frame loop: it paces its frames on the timer.
extern int32_t bFrameTimer;
// DirectDraw full screen: copy the back buffer instead of flipping.
extern int32_t bBltPresent;
// Where the windowed DirectDraw presentation draws on the primary surface.
extern platform::Rect rcClientScreen;

// Everything above back to its start state (tests).
void ResetFrameGlobals();
