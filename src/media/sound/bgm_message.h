#pragma once

#include <cstdint>

#include "platform/messages.h"

// The main window's music request, sent by the threads that start a scene's or
// an event's music: wParam the channel (0 field, 1 battle), lParam the slot.
// The window thread plays the slot's file before the send returns.
constexpr uint32_t WM_PLAYBGM = platform::WM_USER + 2;
