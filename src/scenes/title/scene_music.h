#pragma once

#include <cstdint>
#include <string_view>

#include "scenes/framework/window_messages.h"

// A scene's music start: the slot takes the file, then WM_PLAYBGM is sent and
// the call returns once the window thread has handled it (at once when no
// window thread serves the mailbox). `askedByEvent`: a running event thread
// asked for it (kPlayBgmAskedByEvent).
void PlaySceneMusic(int channel, int slot, std::string_view file, bool askedByEvent = false);
