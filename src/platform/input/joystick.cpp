/*
 * Keeps a table of joystick slots that SDL events write and ReadJoystick copies from, with one
 * mutex guarding both sides. An added device is opened and put in the first free slot; later
 * events find that slot by SDL's instance id and update its stored reading. Readers therefore
 * never call SDL. Test joysticks live in the same table but are skipped by the event lookup.
 */
#include "platform/input/joystick.h"

#include <SDL.h>

#include <array>
#include <mutex>

#include "platform/input/joystick_events.h"

namespace platform {

namespace {

// A slot is free while present is false. Test slots have no handle and keep instance at -1.
struct Slot {
    bool present = false;
    bool test = false;
    SDL_Joystick* handle = nullptr;  // window thread only
    SDL_JoystickID instance = -1;
    JoystickReading reading;
};

std::mutex g_mutex;
std::array<Slot, kMaxJoysticks> g_slots;
bool g_subsystemOpen = false;

// Shifts SDL's signed range to start at zero: -32768 becomes 0, 0 becomes 32768 and 32767 becomes
// 65535.
uint32_t AxisValue(int16_t value) {
    return static_cast<uint32_t>(value + 32768);
}

// Returns a pointer into the shared table, so the caller must hold g_mutex for as long as it uses
// the result.
Slot* FindInstance(SDL_JoystickID instance) {
    for (Slot& slot : g_slots) {
        if (slot.present && !slot.test && slot.instance == instance) return &slot;
    }
    return nullptr;
}

bool ValidNumber(int number) {
    return number >= 0 && number < kMaxJoysticks;
}

}  // namespace

bool ReadJoystick(int number, JoystickReading& out) {
    if (!ValidNumber(number)) return false;
    std::lock_guard lock(g_mutex);
    const Slot& slot = g_slots[static_cast<size_t>(number)];
    if (!slot.present) return false;
    out = slot.reading;
    return true;
}

bool InitJoysticks() {
    std::lock_guard lock(g_mutex);
    // A repeated call must not initialise again, because SDL counts subsystem initialisations and
    // ShutdownJoysticks quits only once.
    if (g_subsystemOpen) return true;
    // Pads are read whether or not the window has the focus, as the game's
    // joystick poll always was.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    SDL_JoystickEventState(SDL_ENABLE);
    g_subsystemOpen = true;
    return true;
}

void ShutdownJoysticks() {
    std::lock_guard lock(g_mutex);
    for (Slot& slot : g_slots) {
        // Devices are closed while the subsystem is still running, before the quit below.
        if (slot.handle) SDL_JoystickClose(slot.handle);
        // Test joysticks survive a shutdown; ResetJoysticks clears them as well.
        if (!slot.test) slot = Slot{};
    }
    if (g_subsystemOpen) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    g_subsystemOpen = false;
}

void SetTestJoystick(int number, const JoystickReading& reading) {
    if (!ValidNumber(number)) return;
    std::lock_guard lock(g_mutex);
    Slot& slot = g_slots[static_cast<size_t>(number)];
    // A test joystick may take over the number of a real one. Its device is closed first, and
    // later events for it find no slot and change nothing.
    if (slot.handle) SDL_JoystickClose(slot.handle);
    slot = Slot{};
    slot.present = true;
    slot.test = true;
    slot.reading = reading;
}

void RemoveTestJoystick(int number) {
    if (!ValidNumber(number)) return;
    std::lock_guard lock(g_mutex);
    Slot& slot = g_slots[static_cast<size_t>(number)];
    // A real joystick under this number is left alone.
    if (slot.test) slot = Slot{};
}

// Empties the table but leaves the subsystem open, so InitJoysticks still sees it as running.
void ResetJoysticks() {
    std::lock_guard lock(g_mutex);
    for (Slot& slot : g_slots) {
        if (slot.handle) SDL_JoystickClose(slot.handle);
        slot = Slot{};
    }
}

bool HandleJoystickEvent(const SDL_Event& event) {
    std::lock_guard lock(g_mutex);
    switch (event.type) {
        case SDL_JOYDEVICEADDED: {
            // For an added event this field is a device index; in the other joystick events it is
            // the instance id, hence the lookup after opening.
            SDL_Joystick* handle = SDL_JoystickOpen(event.jdevice.which);
            if (!handle) return true;
            SDL_JoystickID instance = SDL_JoystickInstanceID(handle);
            if (FindInstance(instance)) {
                SDL_JoystickClose(handle);  // already open: opening counts references
                return true;
            }
            // The lowest free number is taken. If joystick 0 of three is detached, 1 and 2 keep
            // their numbers and the next one attached becomes 0.
            for (Slot& slot : g_slots) {
                if (slot.present) continue;
                slot.present = true;
                slot.handle = handle;
                slot.instance = instance;
                // Events report changes only, so a stick or button already held at attach time has
                // to be read here. SDL returns 0 for an axis the device lacks, which becomes the
                // centre value.
                slot.reading.x = AxisValue(SDL_JoystickGetAxis(handle, 0));
                slot.reading.y = AxisValue(SDL_JoystickGetAxis(handle, 1));
                slot.reading.buttons = 0;
                int count = SDL_JoystickNumButtons(handle);
                // The button mask has 32 bits, so higher buttons are ignored here and in the
                // button events.
                for (int b = 0; b < count && b < 32; ++b) {
                    if (SDL_JoystickGetButton(handle, b)) slot.reading.buttons |= 1u << b;
                }
                return true;
            }
            SDL_JoystickClose(handle);  // no free number
            return true;
        }
        case SDL_JOYDEVICEREMOVED:
            if (Slot* slot = FindInstance(event.jdevice.which)) {
                SDL_JoystickClose(slot->handle);
                *slot = Slot{};
            }
            return true;
        case SDL_JOYAXISMOTION:
            if (Slot* slot = FindInstance(event.jaxis.which)) {
                if (event.jaxis.axis == 0) slot->reading.x = AxisValue(event.jaxis.value);
                if (event.jaxis.axis == 1) slot->reading.y = AxisValue(event.jaxis.value);
            }
            return true;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (Slot* slot = FindInstance(event.jbutton.which)) {
                if (event.jbutton.button < 32) {
                    uint32_t bit = 1u << event.jbutton.button;
                    if (event.jbutton.state == SDL_PRESSED) {
                        slot->reading.buttons |= bit;
                    } else {
                        slot->reading.buttons &= ~bit;
                    }
                }
            }
            return true;
        default:
            // Tells the caller that the event is not a joystick event and was left untouched.
            return false;
    }
}

}  // namespace platform
