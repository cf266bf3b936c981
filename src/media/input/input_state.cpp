/*
 * Turns joystick readings and key states into a word of direction bits and a word of button bits,
 * by the fixed layout or by the key configuration. KeyConfig.bUseConfig decides which: the poll
 * that does not apply returns 0 without touching the state. The repeat and latch filters then edit
 * wDir and wButton in place, so they belong after the poll, once a frame, and the next poll puts
 * the raw bits back.
 */
#include "media/input/input_state.h"

#include "media/input/key_config.h"
#include "platform/input/key_script.h"
#include "platform/input/key_state.h"

CheckedVector<InputState> InputStates(1);

namespace {

// Both limits belong to the pressed range: 10000 counts as left or up, 55535 as right or down, and
// 10001 to 55534 as centred.
constexpr uint32_t kAxisLow = 10000;
constexpr uint32_t kAxisHigh = 55535;

// The arrows and Z X C V A S D F of the fixed layout.
constexpr int kFixedDirKeys[4] = {platform::VK_LEFT, platform::VK_RIGHT, platform::VK_UP,
                                  platform::VK_DOWN};
constexpr int kFixedButtonKeys[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};

// The axes are judged apart, so a diagonal sets two bits: x 0 with y 65535 gives 1 | 8 = 9. One
// axis cannot give both of its directions.
uint16_t JoyDirections(const platform::JoystickReading& r) {
    uint16_t dir = 0;
    if (r.x <= kAxisLow) {
        dir = 1;
    } else if (r.x >= kAxisHigh) {
        dir = 2;
    }
    if (r.y <= kAxisLow) {
        dir |= 4;
    } else if (r.y >= kAxisHigh) {
        dir |= 8;
    }
    return dir;
}

// One axis of the key repeat: clears the axis bits of dir unless they changed
// or the held count is on a repeat frame.
void RepeatAxis(uint16_t& dir, uint16_t prev, uint16_t axisBits, uint32_t& count, uint32_t delay,
                uint32_t interval) {
    // A change on the axis, a release included, restarts the count and leaves dir alone, so a
    // fresh press acts on its first frame.
    if ((dir & axisBits) != (prev & axisBits)) {
        count = 0;
        return;
    }
    ++count;
    // An interval of 0 (repeat timing never set) repeats every frame after the delay.
    uint32_t step = interval == 0 ? 1 : interval;
    // With delay 20 and interval 5 a held direction passes on its press, is cleared for counts 1
    // to 19, and passes again at 20, 25 and 30. The interval divides the whole count, not the part
    // after the delay: delay 18 still gives its first repeat at 20.
    if (!(count >= delay && count % step == 0)) dir &= static_cast<uint16_t>(~axisBits);
}

}  // namespace

// Maps joystick button i to bit i. Until this runs the masks are zero and PollFixed finds no
// joystick button pressed.
void InputState::InitJoyButtons() {
    for (int i = 0; i < 8; ++i) wJoyButtonMask[i] = static_cast<uint16_t>(1 << i);
}

void InputState::SetKeyRepeat(uint32_t delay, uint32_t interval) {
    nRepeatDelay = delay;
    nRepeatInterval = interval;
}

bool InputState::PollJoystick(int number, int retry, platform::JoystickReading& reading) {
    if (number < 0 || number >= platform::kMaxJoysticks) return false;
    int& ok = bJoyOk[number];
    int& retryCt = nJoyRetryCt[number];
    // Both values start at 0, so the first call asks the joystick at once; only a failed read
    // starts a wait.
    if (ok == 0 && retryCt > 0) {
        --retryCt;
        return false;
    }
    if (!platform::ReadJoystick(number, reading)) {
        ok = 0;
        // The wait is counted in calls: retry 30 skips the next 60 and asks again on the 61st.
        // Doubling in 64 bits keeps a large retry from overflowing before the cap, and a retry of
        // 0 or less means no wait.
        int64_t wait = retry > 0 ? 2 * static_cast<int64_t>(retry) : 0;
        retryCt = wait > INT32_MAX ? INT32_MAX : static_cast<int>(wait);
        return false;
    }
    ok = 1;
    return true;
}

// Codes are compared whole, not as bits, so 256 | 1024 matches no axis.
bool InputState::TestJoyAxis(const platform::JoystickReading& reading, uint16_t code) {
    switch (code) {
        case 256:
            return reading.x <= kAxisLow;
        case 512:
            return reading.x >= kAxisHigh;
        case 1024:
            return reading.y <= kAxisLow;
        case 2048:
            return reading.y >= kAxisHigh;
        default:
            return false;
    }
}

int InputState::PollFixed(int joystick, int flags, int retry) {
    // Leaving before the key script advances lets a caller try both polls in one frame and still
    // move the script a single step.
    if (KeyConfig.bUseConfig != 0) return 0;
    platform::AdvanceKeyScript();
    bool joyDir = false;
    bool joyButton = false;
    platform::JoystickReading reading;
    if ((flags & 1) && PollJoystick(joystick, retry, reading)) {
        wDir = JoyDirections(reading);
        wButton = 0;
        for (int i = 0; i < 8; ++i) {
            // Button i counts as pressed when the reading shares at least one bit with its mask.
            if (wJoyButtonMask[i] & reading.buttons) wButton |= static_cast<uint16_t>(1 << i);
        }
        joyDir = wDir != 0;
        joyButton = wButton != 0;
    }
    if (!(flags & 2)) return 1;
    // The keyboard fills in only what the joystick left empty, directions and buttons separately:
    // a held stick hides the arrows while the letter keys still work.
    if (!joyDir) {
        wDir = 0;
        for (int i = 0; i < 4; ++i) {
            // The key order gives the bit: index 0 is left (1), index 3 is down (8). Opposite
            // arrows can both be set here, left and right together giving 3.
            if (platform::IsKeyDown(kFixedDirKeys[i])) wDir |= static_cast<uint16_t>(1 << i);
        }
    }
    if (!joyButton) {
        wButton = 0;
        for (int i = 0; i < 8; ++i) {
            if (platform::IsKeyDown(kFixedButtonKeys[i])) wButton |= static_cast<uint16_t>(1 << i);
        }
    }
    return 1;
}

int InputState::PollConfig(int players, int retry) {
    if (KeyConfig.bUseConfig == 0) return 0;
    platform::AdvanceKeyScript();
    // Only the joysticks that can exist are polled, whatever the file says.
    int joyCt = KeyConfig.nJoyCt;
    if (joyCt < 0) joyCt = 0;
    if (joyCt > platform::kMaxJoysticks) joyCt = platform::kMaxJoysticks;
    platform::JoystickReading readings[platform::kMaxJoysticks];
    bool polled[platform::kMaxJoysticks] = {};
    // Each joystick is read once per call, so the entries all see the same reading and a missing
    // pad's wait goes down by one, not once per entry.
    for (int j = 0; j < joyCt; ++j) polled[j] = PollJoystick(j, retry, readings[j]);

    auto pressed = [&](const KeyConfigEntry& entry, bool direction) {
        if (entry.nDevice == kKeyboardDevice) return platform::IsKeyDown(entry.wCode);
        if (entry.nDevice < 0 || entry.nDevice >= joyCt || !polled[entry.nDevice]) return false;
        const platform::JoystickReading& r = readings[entry.nDevice];
        // Axis codes apply to direction entries alone. A direction that matches no axis is still
        // tried as a button mask, so a pad's buttons can steer.
        if (direction && TestJoyAxis(r, entry.wCode)) return true;
        return (r.buttons & entry.wCode) != 0;
    };

    wDir = 0;
    wButton = 0;
    // Left wins over right, and up over down, when both are pressed, so opposite bits never appear
    // together here.
    if (pressed(KeyConfig.Entry[0], true)) {
        wDir |= 1;
    } else if (pressed(KeyConfig.Entry[1], true)) {
        wDir |= 2;
    }
    if (pressed(KeyConfig.Entry[2], true)) {
        wDir |= 4;
    } else if (pressed(KeyConfig.Entry[3], true)) {
        wDir |= 8;
    }
    int entryCt = KeyConfig.nEntryCt > kKeyConfigEntries ? kKeyConfigEntries : KeyConfig.nEntryCt;
    // The directions above are polled whatever the count says; the count limits the buttons. A
    // count of 6 polls entries 4 and 5, buttons 1 and 2, and a count of 4 or less polls none.
    for (int j = 0; j + 4 < entryCt; ++j) {
        if (pressed(KeyConfig.Entry[4 + j], false)) wButton |= static_cast<uint16_t>(1 << j);
    }
    return 1;
}

void InputState::RepeatDirections() {
    uint16_t prev = wDirLog & 0x0F;
    // The raw bits must be logged before RepeatAxis clears them. Otherwise a held direction would
    // be logged as 0 and look newly pressed on the next frame. Holding left turns a log of 0x0001
    // into 0x0011.
    wDirLog = static_cast<uint16_t>((wDirLog << 4) | wDir);
    RepeatAxis(wDir, prev, 1 | 2, nRepeatCt_LR, nRepeatDelay, nRepeatInterval);
    RepeatAxis(wDir, prev, 4 | 8, nRepeatCt_UD, nRepeatDelay, nRepeatInterval);
}

// Lets a press through for one call, then hides the masked buttons until a call finds them all
// released. The one latch serves the whole mask, so a second button pressed while the first is
// held is hidden too.
void InputState::LatchButtons(uint16_t mask) {
    uint16_t m = mask == 0 ? 0xFF : mask;
    uint16_t held = wButton & m;
    if (bButtonLatch == 0) {
        if (held != 0) bButtonLatch = 1;
        return;
    }
    // The release test below uses held, taken before this clearing; testing wButton here would end
    // the latch at once.
    wButton &= static_cast<uint16_t>(~m);
    if (held == 0) bButtonLatch = 0;
}
