/*
 * Drives an InputState frame by frame with simulated keys, joysticks and key scripts, and checks
 * the direction and button bits it leaves in wDir and wButton. A poll, either the fixed layout or
 * the configured one, writes the raw bits; RepeatDirections and LatchButtons then filter them in
 * place, so the raw bits have to be set again before each filter call. Keys, joysticks, the script
 * and KeyConfig are global, and the fixture resets them around each test. Direction bits are 1
 * left, 2 right, 4 up and 8 down.
 */
#include "media/input/input_state.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <vector>

#include "media/input/key_config.h"
#include "platform/input/joystick.h"
#include "platform/input/key_script.h"
#include "platform/input/key_state.h"

namespace {

class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Tests with a table of cases call this again for each case, because keys and joysticks set
    // for one case would otherwise still be held in the next.
    static void Reset() {
        platform::ClearAllKeys();
        platform::ClearKeyScript();
        platform::ResetJoysticks();
        KeyConfig = KeyConfigData{};
        SetDefaultKeyConfig(KeyConfig);
    }
    InputState MakeState() {
        InputState s;
        s.InitJoyButtons();
        // Held directions first repeat after 18 frames and then every 6, the timing behind the
        // frame lists below.
        s.SetKeyRepeat(18, 6);
        return s;
    }
    static platform::JoystickReading Stick(uint32_t x, uint32_t y, uint32_t buttons = 0) {
        platform::JoystickReading r;
        r.x = x;
        r.y = y;
        r.buttons = buttons;
        return r;
    }
};

// Frames on which the given bits act when `held(frame)` gives the raw bits.
template <class Held>
std::vector<int> ActingFrames(InputState& s, int frames, uint16_t bit, Held held) {
    std::vector<int> acting;
    for (int f = 0; f < frames; ++f) {
        // RepeatDirections clears the bits that do not act on this frame, so the raw bits are
        // written afresh each time. Its counters live in the state and carry over between frames.
        s.wDir = held(f);
        s.RepeatDirections();
        if (s.wDir & bit) acting.push_back(f);
    }
    return acting;
}

TEST_F(InputStateTest, HeldDirectionRepeatsAfterDelayThenEveryInterval) {
    InputState s = MakeState();
    EXPECT_EQ(ActingFrames(s, 50, 2, [](int) { return uint16_t(2); }),
              (std::vector<int>{0, 18, 24, 30, 36, 42, 48}));
}

TEST_F(InputStateTest, AxesRepeatIndependently) {
    InputState s = MakeState();
    std::vector<int> right, up;
    for (int f = 0; f < 40; ++f) {
        // Up joins on frame 10 and counts from there, giving 10 + 18 = 28 and then 34. Right keeps
        // its own count and still repeats on 18, 24, 30 and 36.
        s.wDir = f < 10 ? 2 : (2 | 4);
        s.RepeatDirections();
        if (s.wDir & 2) right.push_back(f);
        if (s.wDir & 4) up.push_back(f);
    }
    EXPECT_EQ(right, (std::vector<int>{0, 18, 24, 30, 36}));
    EXPECT_EQ(up, (std::vector<int>{10, 28, 34}));
}

TEST_F(InputStateTest, ReleaseAndPressActsAtOnce) {
    InputState s = MakeState();
    // Held 0..4, released on 5 (which acts as a change but carries no bit), pressed on 6.
    EXPECT_EQ(ActingFrames(s, 10, 1, [](int f) { return uint16_t(f == 5 ? 0 : 1); }),
              (std::vector<int>{0, 6}));
}

TEST_F(InputStateTest, DelayNotMultipleOfIntervalRepeatsAtNextMultiple) {
    InputState s = MakeState();
    // A repeat needs a count that has reached the delay and is a multiple of the interval. 18 is
    // too early and 20 is no multiple of 6, so the first repeat falls on 24.
    s.SetKeyRepeat(20, 6);
    EXPECT_EQ(ActingFrames(s, 31, 8, [](int) { return uint16_t(8); }),
              (std::vector<int>{0, 24, 30}));
}

TEST_F(InputStateTest, ZeroIntervalDoesNotDivideByZero) {
    InputState s;  // repeat timing never set
    EXPECT_EQ(ActingFrames(s, 3, 2, [](int) { return uint16_t(2); }), (std::vector<int>{0, 1, 2}));
}

TEST_F(InputStateTest, LatchReportsEachPressOnce) {
    struct Case {
        const char* name;
        uint16_t mask;
        std::vector<uint16_t> held;
        std::vector<uint16_t> reported;
    };
    // The latch opens again when all selected buttons are up. With X pressed while Z is held, the
    // raw values 1, 3, 3, 2, 0, 2 report X on the last frame alone: neither its first press nor
    // the release of Z counts. Bits outside the mask pass through unchanged, so with mask 3 a held
    // 9 reports 9 and then 8.
    const Case cases[] = {
        {"hold Z", 3, {1, 1, 1, 0, 1}, {1, 0, 0, 0, 1}},
        {"X while Z held", 3, {1, 3, 3, 2, 0, 2}, {1, 0, 0, 0, 0, 2}},
        {"both pressed together", 3, {3, 3, 0, 0}, {3, 0, 0, 0}},
        {"unselected bits pass", 3, {9, 9, 8, 8, 9}, {9, 8, 8, 8, 9}},
        {"mask 0 selects all eight", 0, {128, 128, 0, 64}, {128, 0, 0, 64}},
        {"stage mask", 11, {8, 8, 0, 4, 4}, {8, 0, 0, 4, 4}},
    };
    for (const Case& c : cases) {
        InputState s = MakeState();
        std::vector<uint16_t> got;
        for (uint16_t held : c.held) {
            s.wButton = held;
            s.LatchButtons(c.mask);
            got.push_back(s.wButton);
        }
        EXPECT_EQ(got, c.reported) << c.name;
    }
}

TEST_F(InputStateTest, AxisThresholds) {
    struct Case {
        uint32_t x, y;
        uint16_t dir;
    };
    // Both limits are inclusive: 10000 or less is left or up, 55535 or more is right or down, and
    // 10001 to 55534 is the dead zone.
    const Case cases[] = {
        {10000, 32768, 1}, {10001, 32768, 0}, {55534, 32768, 0}, {55535, 32768, 2},
        {32768, 10000, 4}, {32768, 10001, 0}, {32768, 55534, 0}, {32768, 55535, 8},
        {0, 65535, 1 | 8}, {65535, 0, 2 | 4},
    };
    for (const Case& c : cases) {
        platform::SetTestJoystick(0, Stick(c.x, c.y));
        InputState s = MakeState();
        ASSERT_EQ(s.PollFixed(0, 3, 60), 1);
        EXPECT_EQ(s.wDir, c.dir) << c.x << "," << c.y;
        platform::JoystickReading r = Stick(c.x, c.y);
        EXPECT_EQ(InputState::TestJoyAxis(r, 256), (c.dir & 1) != 0);
        EXPECT_EQ(InputState::TestJoyAxis(r, 512), (c.dir & 2) != 0);
        EXPECT_EQ(InputState::TestJoyAxis(r, 1024), (c.dir & 4) != 0);
        EXPECT_EQ(InputState::TestJoyAxis(r, 2048), (c.dir & 8) != 0);
        // The axis codes are compared as whole values and not tested as bits, so two codes
        // combined match no axis.
        EXPECT_FALSE(InputState::TestJoyAxis(r, 256 | 512));
    }
}

TEST_F(InputStateTest, FixedLayoutJoystickStandsInsteadOfKeyboard) {
    struct Case {
        const char* name;
        bool joystick;
        platform::JoystickReading reading;
        std::vector<int> keys;
        int flags;
        uint16_t dir, button;
    };
    // Flag 1 reads the joystick and flag 2 the keyboard. Directions and buttons are decided
    // separately: with the stick held left and Up and X pressed, the direction is the stick's 1
    // while the button is X's 2. Opposite keys are both kept in this layout, so Left with Right
    // gives 3.
    const Case cases[] = {
        {"keyboard only", false, {}, {platform::VK_LEFT, platform::VK_RIGHT, 'Z', 'F'}, 3, 3, 129},
        {"all fixed keys",
         false,
         {},
         {37, 38, 39, 40, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'},
         3,
         15,
         255},
        {"joystick direction wins", true, Stick(0, 32768), {platform::VK_UP, 'X'}, 3, 1, 2},
        {"joystick button wins", true, Stick(32768, 32768, 4), {platform::VK_UP, 'X'}, 3, 4, 4},
        {"joystick at rest leaves keyboard", true, Stick(32768, 32768), {'C'}, 3, 0, 4},
        {"keyboard not read", false, {}, {'Z'}, 1, 0xAA, 0x55},
        {"joystick not read", true, Stick(0, 0, 1), {'Z'}, 2, 0, 1},
    };
    for (const Case& c : cases) {
        Reset();
        if (c.joystick) platform::SetTestJoystick(0, c.reading);
        for (int vk : c.keys) platform::SetKeyDown(vk, true);
        InputState s = MakeState();
        s.wDir = 0xAA;  // what the poll does not set keeps its value
        s.wButton = 0x55;
        EXPECT_EQ(s.PollFixed(0, c.flags, 60), 1) << c.name;
        EXPECT_EQ(s.wDir, c.dir) << c.name;
        EXPECT_EQ(s.wButton, c.button) << c.name;
    }
}

TEST_F(InputStateTest, JoystickButtonMasks) {
    platform::SetTestJoystick(0, Stick(32768, 32768, 0x30));
    InputState s = MakeState();
    // The reading 0x30 holds the fifth and sixth buttons, which give 16 and 32 through their
    // default masks. The sixth now gives button 1 as well, so one joystick button can set two
    // bits.
    s.wJoyButtonMask[0] = 0x20;  // button 1 answers to the joystick's sixth button
    s.PollFixed(0, 3, 60);
    EXPECT_EQ(s.wButton, 1 | 16 | 32);
}

TEST_F(InputStateTest, MissingJoystickIsAskedAgainEvery121stFrame) {
    platform::SetKeyDown('Z', true);
    InputState s = MakeState();
    std::vector<int> changes;  // frames on which the joystick's left appears or goes
    bool left = false;
    for (int f = 0; f < 400; ++f) {
        // The poll on frame 0 finds no joystick, so one attached on frame 1 goes unnoticed until
        // frame 121. Removal shows at once on frame 130 and starts a new wait, so the joystick
        // attached on 131 is seen on 130 + 121 = 251.
        if (f == 1) platform::SetTestJoystick(0, Stick(0, 32768));
        if (f == 130) platform::RemoveTestJoystick(0);
        if (f == 131) platform::SetTestJoystick(0, Stick(0, 32768));
        s.PollFixed(0, 3, 60);
        EXPECT_EQ(s.wButton, 1) << "the keyboard answers on frame " << f;
        if ((s.wDir == 1) != left) {
            left = !left;
            changes.push_back(f);
        }
    }
    EXPECT_EQ(changes, (std::vector<int>{121, 130, 251}));
}

TEST_F(InputStateTest, ConfigPrioritiesAndDevices) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        uint16_t dir, button;
    };
    // Unlike the fixed layout, the configured one gives a single direction per axis, with left
    // before right and up before down.
    const Case cases[] = {
        {"left and right: left", {platform::VK_LEFT, platform::VK_RIGHT}, 1, 0},
        {"right alone", {platform::VK_RIGHT}, 2, 0},
        {"up and down: up", {platform::VK_UP, platform::VK_DOWN}, 4, 0},
        {"down alone", {platform::VK_DOWN}, 8, 0},
        {"buttons", {'Z', 'F'}, 0, 1 | 128},
    };
    for (const Case& c : cases) {
        Reset();
        KeyConfig.bUseConfig = 1;
        for (int vk : c.keys) platform::SetKeyDown(vk, true);
        InputState s = MakeState();
        EXPECT_EQ(s.PollConfig(1, 60), 1) << c.name;
        EXPECT_EQ(s.wDir, c.dir) << c.name;
        EXPECT_EQ(s.wButton, c.button) << c.name;
    }
}

TEST_F(InputStateTest, ConfigJoystickEntries) {
    KeyConfig.bUseConfig = 1;
    KeyConfig.nJoyCt = 2;
    KeyConfig.Entry[0] = {0, 256, 0};     // left: joystick 0 x low
    KeyConfig.Entry[2] = {1, 0x0004, 0};  // up: joystick 1 third button
    KeyConfig.Entry[4] = {1, 0x0003, 0};  // button 1: joystick 1 first or second button
    KeyConfig.Entry[5] = {1, 1024, 0};    // button 2: an axis code is only a button mask here
    KeyConfig.Entry[6] = {3, 0x0001, 0};  // button 3: joystick 3 is not polled
    platform::SetTestJoystick(0, Stick(0, 32768));
    // The y value 0 would satisfy code 1024 if entry 5 were read as an axis, so the missing button
    // 2 shows that axis codes count for directions alone. The second button is held and the first
    // is not, which is enough for entry 4.
    platform::SetTestJoystick(1, Stick(32768, 0, 0x0002 | 0x0004));
    platform::SetTestJoystick(3, Stick(32768, 32768, 0x0001));
    InputState s = MakeState();
    s.PollConfig(1, 60);
    EXPECT_EQ(s.wDir, 1 | 4);
    EXPECT_EQ(s.wButton, 1);
}

TEST_F(InputStateTest, ConfigMissingPadDoesNotDisableAnother) {
    KeyConfig.bUseConfig = 1;
    KeyConfig.nJoyCt = 2;
    KeyConfig.Entry[4] = {1, 0x0001, 0};
    platform::SetTestJoystick(1, Stick(32768, 32768, 1));
    InputState s = MakeState();
    // Joystick 0 is counted but absent. Its retry wait must not hold back joystick 1, so several
    // frames are polled.
    for (int f = 0; f < 5; ++f) {
        s.PollConfig(1, 60);
        EXPECT_EQ(s.wButton, 1) << f;
    }
}

TEST_F(InputStateTest, ConfigCountsAndCodesAreBounded) {
    struct Case {
        const char* name;
        int32_t entryCt, joyCt, device;
        uint16_t code;
        uint16_t button;
    };
    // Entry 11 is the last of twelve, four directions and eight buttons, so it answers as 128.
    // Device 8 with 'F' reads the keyboard. Six entries cover the directions and two buttons and
    // do not reach it, while 1000 is cut to twelve and does.
    const Case cases[] = {
        {"six entries poll two buttons", 6, 1, 8, 'F', 0},
        {"more than twelve counts as twelve", 1000, 1, 8, 'F', 128},
        {"negative entry count polls no button", -5, 1, 8, 'F', 0},
        {"joystick count beyond sixteen", 12, 1 << 30, 20, 1, 0},
        {"negative joystick count", 12, -1, 0, 1, 0},
        {"negative device", 12, 1, -7, 1, 0},
        {"key code beyond the table", 12, 1, 8, 0xFFFF, 0},
    };
    for (const Case& c : cases) {
        Reset();
        KeyConfig.bUseConfig = 1;
        KeyConfig.nEntryCt = c.entryCt;
        KeyConfig.nJoyCt = c.joyCt;
        KeyConfig.Entry[11] = {c.device, c.code, 0};
        for (int j = 0; j < platform::kMaxJoysticks; ++j) {
            // Every joystick holds all its buttons, so an entry that wrongly reached one would
            // report a press.
            platform::SetTestJoystick(j, Stick(32768, 32768, 0xFFFF));
        }
        platform::SetKeyDown('F', true);
        InputState s = MakeState();
        EXPECT_EQ(s.PollConfig(1, 60), 1) << c.name;
        EXPECT_EQ(s.wButton, c.button) << c.name;
    }
}

TEST_F(InputStateTest, EachPollAnswersOnlyForItsMode) {
    platform::SetKeyDown('Z', true);
    InputState s = MakeState();
    // 0x40 differs from the 1 that Z would give, so an unchanged value shows that the refused poll
    // wrote nothing.
    s.wButton = 0x40;
    KeyConfig.bUseConfig = 0;
    EXPECT_EQ(s.PollConfig(1, 60), 0);
    EXPECT_EQ(s.wButton, 0x40);
    KeyConfig.bUseConfig = 1;
    EXPECT_EQ(s.PollFixed(0, 3, 60), 0);
    EXPECT_EQ(s.wButton, 0x40);
}

TEST_F(InputStateTest, ScriptedKeysAdvanceWithThePoll) {
    ASSERT_TRUE(platform::LoadKeyScript("1 down Z\n3 up Z\n"));
    InputState s = MakeState();
    std::vector<uint16_t> got;
    for (int f = 0; f < 5; ++f) {
        // Each poll moves the script on by one frame, starting at 0, so Z is down for the second
        // and third polls.
        s.PollFixed(0, 2, 60);
        got.push_back(s.wButton);
    }
    EXPECT_EQ(got, (std::vector<uint16_t>{0, 1, 1, 0, 0}));
}

// The program's one input device: the global holds a single state, and
// nothing runs before the start-up sets it, so every field is still zero
// (nothing in this test program writes the global).
TEST_F(InputStateTest, GlobalIsOneStateWithEveryFieldZero) {
    ASSERT_EQ(InputStates.size(), 1u);
    const InputState& s = InputStates.CheckedVectorAt(0);
    // Widening to 64 bits lets fields of different types share one list. A field added to
    // InputState has to be added here too, or it goes unchecked.
    std::vector<int64_t> fields = {
        s.wDir,         s.wButton,      s.wDirLog,         s.nRepeatCt_LR,
        s.nRepeatCt_UD, s.nRepeatDelay, s.nRepeatInterval, s.bButtonLatch};
    fields.insert(fields.end(), std::begin(s.wJoyButtonMask), std::end(s.wJoyButtonMask));
    fields.insert(fields.end(), std::begin(s.bJoyOk), std::end(s.bJoyOk));
    fields.insert(fields.end(), std::begin(s.nJoyRetryCt), std::end(s.nJoyRetryCt));
    EXPECT_EQ(fields, std::vector<int64_t>(fields.size(), 0));
}

}  // namespace
