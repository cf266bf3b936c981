#pragma once

#include <cstdint>

#include "platform/messages.h"

// The window messages the worker threads send to the window thread.

// Starts a music slot (wParam channel, lParam slot) with the file it holds.
constexpr uint32_t WM_PLAYBGM = platform::WM_USER + 2;
// A present found the Direct3D device lost: the window thread restores it.
constexpr uint32_t WM_RESTOREDEVICE = platform::WM_USER + 100;
