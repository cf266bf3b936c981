#pragma once

#include <optional>

#include "platform/messages.h"

union SDL_Event;

namespace platform {

// The window message an SDL event stands for: a close request (the window's
// close button, or a quit from the system) → WM_CLOSE; keyboard focus gained
// or lost → WM_ACTIVATEAPP with wParam 1 or 0; a key pressed (also by
// auto-repeat) or released → WM_KEYDOWN or WM_KEYUP with the Windows virtual
// key in wParam and the Windows key flags in lParam (repeat count 1, bit 30
// the previous state, bit 31 the release). nullopt for every other event and
// for keys without a virtual key.
std::optional<Message> TranslateWindowEvent(const SDL_Event& event);

}  // namespace platform
