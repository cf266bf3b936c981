/*
 * Feeds a virtual SDL joystick through the same event path as real input and checks what
 * ReadJoystick reports. Each change to the device becomes visible only after PumpInput has updated
 * SDL and handed over the queued events. Attaching, moving, releasing and detaching therefore each
 * need a pump before the next reading.
 */
#include "platform/input/joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/sdl_input.h"

namespace {

void PumpInput() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) platform::HandleInputEvent(e);
}

TEST(JoystickTest, AbsentNumbersFail) {
    platform::ResetJoysticks();
    platform::JoystickReading r;
    // 0 and 15 are below the limit of 16 but have no device, while the others are out of range.
    for (int n : {-1, 0, 15, 16, 1000}) EXPECT_FALSE(platform::ReadJoystick(n, r)) << n;
    platform::SetTestJoystick(16, r);  // out of range: ignored
    EXPECT_FALSE(platform::ReadJoystick(16, r));
}

TEST(JoystickTest, SdlJoystickAxesAndButtons) {
    platform::ResetJoysticks();
    ASSERT_TRUE(platform::InitJoysticks());
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    PumpInput();
    platform::JoystickReading r;
    ASSERT_TRUE(platform::ReadJoystick(0, r));
    EXPECT_EQ(r.buttons, 0u);

    SDL_Joystick* joy = SDL_JoystickOpen(device);
    ASSERT_NE(joy, nullptr);
    SDL_JoystickSetVirtualAxis(joy, 0, -32768);
    SDL_JoystickSetVirtualAxis(joy, 1, 32767);
    SDL_JoystickSetVirtualButton(joy, 2, SDL_PRESSED);
    PumpInput();
    ASSERT_TRUE(platform::ReadJoystick(0, r));
    // Signed axis values are shifted up by 32768, so -32768 reads 0, 32767 reads 65535 and the
    // centre reads 32768.
    EXPECT_EQ(r.x, 0u);
    EXPECT_EQ(r.y, 65535u);
    // Buttons form a bit mask: button 2 is 1 << 2, which is 4.
    EXPECT_EQ(r.buttons, 4u);

    SDL_JoystickSetVirtualAxis(joy, 0, 0);
    SDL_JoystickSetVirtualButton(joy, 2, SDL_RELEASED);
    PumpInput();
    ASSERT_TRUE(platform::ReadJoystick(0, r));
    EXPECT_EQ(r.x, 32768u);
    EXPECT_EQ(r.buttons, 0u);

    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(device);
    PumpInput();
    EXPECT_FALSE(platform::ReadJoystick(0, r));
    platform::ShutdownJoysticks();
}

}  // namespace
