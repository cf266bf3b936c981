#include "media/input/mouse_state.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/key_state.h"

namespace {

TEST(MouseStateTest, HeldPressedAndReleasedFlags) {
    platform::ClearAllKeys();
    MouseState mouse;
    // Left button per update: down, down, up, down; the right button stays up.
    const bool left[] = {true, true, false, true};
    std::string trace;
    for (bool down : left) {
        platform::SetKeyDown(platform::VK_LBUTTON, down);
        mouse.Update(1 | 2 | 4);
        trace += std::to_string(mouse.bHeld[0]) + std::to_string(mouse.bPressed[0]) +
                 std::to_string(mouse.bReleased[0]) + std::to_string(mouse.bHeld[1]) + " ";
    }
    EXPECT_EQ(trace, "1100 1000 0010 1100 ");
    mouse.Update(0);  // nothing asked: the flags keep their values
    EXPECT_EQ(mouse.bPressed[0], 1);
    platform::ClearAllKeys();
}

}  // namespace
