/*
 * Turns SDL events into changes of the virtual-key table. HandleInputEvent sorts an event by type:
 * keys are translated by VirtualKeyFromSdl and stored with SetKeyDown, mouse buttons go through
 * SetMouseButton, and what it does not recognise is offered to the joystick code. The translation
 * tries the keycode first and the key's position second, so a Latin layout keeps its own letters
 * while other layouts still reach the letter and digit codes.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include "platform/input/joystick_events.h"
#include "platform/input/key_state.h"

namespace platform {

namespace {

struct KeyPair {
    int sdl;
    int vk;
};

// Keys named by their SDL keycode.
constexpr KeyPair kByKeycode[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},
    {SDLK_HOME, 0x24},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, 0x2C},
    {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},
    {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14},
    {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91},
    {SDLK_LSHIFT, VK_LSHIFT},
    {SDLK_RSHIFT, VK_RSHIFT},
    {SDLK_LCTRL, VK_LCONTROL},
    {SDLK_RCTRL, VK_RCONTROL},
    {SDLK_LALT, VK_LMENU},
    {SDLK_RALT, VK_RMENU},
    {SDLK_LGUI, 0x5B},
    {SDLK_RGUI, 0x5C},
    {SDLK_APPLICATION, 0x5D},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD0 + 1},
    {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3},
    {SDLK_KP_4, VK_NUMPAD0 + 4},
    {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6},
    {SDLK_KP_7, VK_NUMPAD0 + 7},
    {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},
    {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, 0x6D},
    {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_KP_ENTER, VK_RETURN},
};

// Punctuation keys by their position, with the virtual keys of the US layout;
// the Japanese keyboard's extra keys as Windows names them.
constexpr KeyPair kByScancode[] = {
    {SDL_SCANCODE_SEMICOLON, 0xBA},      {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC},          {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},         {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},          {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_BACKSLASH, 0xDC},      {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},     {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_NONUSHASH, 0xDC},      {SDL_SCANCODE_INTERNATIONAL1, 0xE2},
    {SDL_SCANCODE_INTERNATIONAL3, 0xDC},
};

// Buttons other than these three change nothing in the table, yet HandleInputEvent still reports
// their events as used.
void SetMouseButton(int button, bool down) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            SetKeyDown(VK_LBUTTON, down);
            break;
        case SDL_BUTTON_RIGHT:
            SetKeyDown(VK_RBUTTON, down);
            break;
        case SDL_BUTTON_MIDDLE:
            SetKeyDown(VK_MBUTTON, down);
            break;
        default:
            break;
    }
}

}  // namespace

int VirtualKeyFromSdl(int keycode, int scancode) {
    // Virtual keys of letters equal the uppercase ASCII codes, while SDL keycodes use lowercase:
    // SDLK_c is 'a' + 2, which gives 'A' + 2 = 'C'.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return '0' + (keycode - SDLK_0);
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return VK_F1 + (keycode - SDLK_F1);
    // SDL's keycodes for F13 to F24 are a second run, not adjacent to F12, while the virtual keys
    // continue without a gap: SDLK_F13 gives 0x70 + 12 = 0x7C.
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24) return VK_F1 + 12 + (keycode - SDLK_F13);
    for (const KeyPair& pair : kByKeycode) {
        if (pair.sdl == keycode) return pair.vk;
    }
    // Letters and digits of layouts whose keycodes are not Latin go by position.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    // SDL orders the digit row 1 to 9 and then 0, so 0 cannot share this arithmetic and has its
    // own test below. A French layout, whose unshifted digit row yields punctuation keycodes, gets
    // its digits here.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) return '0';
    // Reached only when neither the keycode nor a letter or digit position matched. Several
    // positions may share one virtual key, as the three entries for 0xDC do.
    for (const KeyPair& pair : kByScancode) {
        if (pair.sdl == scancode) return pair.vk;
    }
    return 0;
}

bool HandleInputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int vk = VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
            // 0 means no virtual key was found, so the event is reported as unused and the table
            // stays as it was.
            if (vk == 0) return false;
            // Auto-repeat also arrives as SDL_KEYDOWN and merely stores true again.
            SetKeyDown(vk, event.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            SetMouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_WINDOWEVENT:
            // Keys released while another window has the focus never arrive.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ClearAllKeys();
                return true;
            }
            return false;
        default:
            return HandleJoystickEvent(event);
    }
}

}  // namespace platform
