#pragma once

union SDL_Event;

namespace platform {

// Window thread, through HandleInputEvent: joystick attach, detach, axis and
// button events. True when the event was one of them.
bool HandleJoystickEvent(const SDL_Event& event);

}  // namespace platform
