#pragma once

#include <cstdint>

#include "foundation/checked_vector.h"
#include "platform/input/joystick.h"

// One input device's state for a frame: the polled direction and button bits
// and the key-repeat and one-shot filters that scenes run on them.
struct InputState {
    uint16_t wDir = 0;     // 1 left, 2 right, 4 up, 8 down
    uint16_t wButton = 0;  // bit i: button i + 1
    uint16_t wDirLog = 0;  // raw direction bits of the last four frames, newest low
    uint32_t nRepeatCt_LR = 0;
    uint32_t nRepeatCt_UD = 0;
    uint32_t nRepeatDelay = 0;
    uint32_t nRepeatInterval = 0;
    int bButtonLatch = 0;
    uint16_t wJoyButtonMask[8] = {};
    // Joystick poll state, one per joystick number, so that a missing pad is
    // retried on its own without holding back the others.
    int bJoyOk[platform::kMaxJoysticks] = {};
    int nJoyRetryCt[platform::kMaxJoysticks] = {};

    void InitJoyButtons();
    void SetKeyRepeat(uint32_t delay, uint32_t interval);
    // flags bit 1 reads the joystick, bit 2 the keyboard. 0 when the key
    // configuration is in use, else 1.
    int PollFixed(int joystick, int flags, int retry);
    // 0 when the key configuration is not in use, else 1.
    int PollConfig(int players, int retry);
    static bool TestJoyAxis(const platform::JoystickReading& reading, uint16_t code);
    void RepeatDirections();
    // mask selects the buttons (0 = all eight).
    void LatchButtons(uint16_t mask);

private:
    // Asks joystick `number` unless it failed lately; false when it was not
    // asked or did not answer.
    bool PollJoystick(int number, int retry, platform::JoystickReading& reading);
};

// One element, built before the program's entry.
extern CheckedVector<InputState> InputStates;
