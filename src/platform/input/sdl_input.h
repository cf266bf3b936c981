#pragma once

union SDL_Event;

namespace platform {

// Window thread: passes every SDL event here. Keyboard events update the
// virtual-key table, mouse buttons set VK_LBUTTON/VK_RBUTTON/VK_MBUTTON, a
// lost focus releases every key, and joystick events update the readings.
// True when the event was an input event it used.
bool HandleInputEvent(const SDL_Event& event);

// The virtual-key code of an SDL key (keycode first, scancode for keys the
// keycode does not name, such as letters of a non-Latin layout); 0 for none.
int VirtualKeyFromSdl(int keycode, int scancode);

}  // namespace platform
