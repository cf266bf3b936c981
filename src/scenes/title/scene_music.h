#pragma once

#include <cstdint>
#include <string_view>

#include "platform/messages.h"

// Asks the window thread to start a music slot (wParam channel, lParam slot).
constexpr uint32_t WM_PLAYBGM = platform::WM_USER + 2;

// A scene's music start: the slot takes the file, then WM_PLAYBGM is sent and
// the call returns once the window thread has handled it (at once when no
// window thread serves the mailbox).
void PlaySceneMusic(int channel, int slot, std::string_view file);
