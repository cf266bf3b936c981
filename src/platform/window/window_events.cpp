/*
 * Maps one SDL event to at most one window message and keeps no state between calls. Key events
 * also need a virtual key from the input code; a key that yields 0 produces no message.
 */
#include "platform/window/window_events.h"

#include <SDL.h>

#include "platform/input/sdl_input.h"

namespace platform {

namespace {

constexpr intptr_t kKeyWasDown = intptr_t(1) << 30;
// Shifted as intptr_t, so where that type has 64 bits this is a positive 0x80000000.
constexpr intptr_t kKeyReleased = intptr_t(1) << 31;

}  // namespace

std::optional<Message> TranslateWindowEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return Message{WM_CLOSE, 0, 0};
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return Message{WM_CLOSE, 0, 0};
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return Message{WM_ACTIVATEAPP, 1, 0};
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return Message{WM_ACTIVATEAPP, 0, 0};
                default:
                    return std::nullopt;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int vk = VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
            if (vk == 0) return std::nullopt;
            if (event.type == SDL_KEYDOWN) {
                // The first press carries lParam 1, an auto-repeat 0x40000001.
                return Message{WM_KEYDOWN, uintptr_t(vk), 1 | (event.key.repeat ? kKeyWasDown : 0)};
            }
            // A released key was necessarily down before, so both bits are set: 0xC0000001.
            return Message{WM_KEYUP, uintptr_t(vk), 1 | kKeyWasDown | kKeyReleased};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace platform
