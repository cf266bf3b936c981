#pragma once

#include <cstdint>

#include "platform/messages.h"

// The window messages the worker threads send to the window thread.

// Starts a music slot (wParam channel, lParam slot) with the file it holds.
constexpr uint32_t WM_PLAYBGM = platform::WM_USER + 2;
// WM_PLAYBGM's wParam: the channel in its low byte, and this bit when a
// running event thread asked for the piece (the stage then plays it as
// during an event, even when the thread has ended before the send).
constexpr uintptr_t kPlayBgmChannelMask = 0xFF;
constexpr uintptr_t kPlayBgmAskedByEvent = 0x100;
// A present found the Direct3D device lost: the window thread restores it.
constexpr uint32_t WM_RESTOREDEVICE = platform::WM_USER + 100;
