#pragma once

#include <cstdint>

namespace platform {

// Joysticks by number 0..kMaxJoysticks-1, in the order they were attached.
constexpr int kMaxJoysticks = 16;

// One reading: axes on 0..65535 with 32768 at rest, bit i of `buttons` for button i + 1.
struct JoystickReading {
    uint32_t x = 32768;
    uint32_t y = 32768;
    uint32_t buttons = 0;
};

// The latest reading of joystick `number`; false when no joystick has that
// number (or the number is out of range). Any thread.
bool ReadJoystick(int number, JoystickReading& out);

// Window thread: opens the joystick subsystem (devices attached now arrive as
// added events) and closes it again with every open joystick.
bool InitJoysticks();
void ShutdownJoysticks();

// Test double: joystick `number` answers with this reading until removed.
void SetTestJoystick(int number, const JoystickReading& reading);
void RemoveTestJoystick(int number);
// Forgets every joystick (tests).
void ResetJoysticks();

}  // namespace platform
