/*
 * Checks the path from SDL events and scripted input to one table of pressed keys, indexed by
 * Windows virtual-key codes. Events are translated by VirtualKeyFromSdl and applied by
 * HandleInputEvent, while a loaded script changes the same table each time AdvanceKeyScript is
 * called. Because table and script outlive a single test, the fixture clears both before and after
 * each one.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/input/key_script.h"
#include "platform/input/key_state.h"
#include "platform/input/sdl_input.h"

namespace {

class KeyInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ClearAllKeys();
        platform::ClearKeyScript();
    }
    void TearDown() override { SetUp(); }
};

// Fills in both the event type and the key state so that they agree, and zeroes the remaining
// fields, which means no modifiers and no repeat.
SDL_Event KeyEvent(bool down, SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
}

TEST_F(KeyInputTest, SdlKeysBecomeVirtualKeys) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int vk;
    };
    // Letters follow the keycode, so the key at the Q position that types "a" gives 'A'. Both
    // Enter keys share 0x0D, but left and right modifiers have codes of their own. A key that
    // cannot be mapped gives 0.
    const Case cases[] = {
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
        {SDLK_UP, SDL_SCANCODE_UP, 0x26},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0x27},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_a, SDL_SCANCODE_Q, 'A'},  // AZERTY
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        {SDLK_F1, SDL_SCANCODE_F1, 0x70},
        {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
        {SDLK_F13, SDL_SCANCODE_F13, 0x7C},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0x6B},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
        {SDLK_TAB, SDL_SCANCODE_TAB, 0x09},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0x08},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0xA0},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0xA3},
        {SDLK_LALT, SDL_SCANCODE_LALT, 0xA4},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, 0xBC},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0xBA},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, 0xBF},
        // A layout whose letter keycodes are not Latin goes by position.
        {0x044F, SDL_SCANCODE_Z, 'Z'},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::VirtualKeyFromSdl(c.sym, c.scancode), c.vk) << c.sym;
    }
}

TEST_F(KeyInputTest, EventsSetAndReleaseKeys) {
    EXPECT_TRUE(platform::HandleInputEvent(KeyEvent(true, SDLK_x, SDL_SCANCODE_X)));
    EXPECT_TRUE(platform::IsKeyDown('X'));
    platform::HandleInputEvent(KeyEvent(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT));
    // One right Shift press sets the general code as well as its own side, and leaves the left
    // side up.
    EXPECT_TRUE(platform::IsKeyDown(platform::VK_SHIFT));
    EXPECT_TRUE(platform::IsKeyDown(platform::VK_RSHIFT));
    EXPECT_FALSE(platform::IsKeyDown(platform::VK_LSHIFT));
    platform::HandleInputEvent(KeyEvent(false, SDLK_x, SDL_SCANCODE_X));
    EXPECT_FALSE(platform::IsKeyDown('X'));

    // Mouse buttons live in the same table as keys, under their own virtual-key codes.
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_RIGHT;
    platform::HandleInputEvent(mouse);
    EXPECT_TRUE(platform::IsKeyDown(platform::VK_RBUTTON));

    // Once focus is gone the key-up events may go to another window, so losing it must release
    // everything held, or keys would stay stuck down.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(platform::HandleInputEvent(focus));
    EXPECT_FALSE(platform::IsKeyDown(platform::VK_SHIFT));
    EXPECT_FALSE(platform::IsKeyDown(platform::VK_RBUTTON));
}

TEST_F(KeyInputTest, TableIsBoundedAndSharedAcrossThreads) {
    // Valid codes run from 0 to 255. Setting a code outside that range is ignored, and reading one
    // gives false.
    for (int vk : {-1, 256, 0xFFFF, INT32_MIN}) {
        platform::SetKeyDown(vk, true);
        EXPECT_FALSE(platform::IsKeyDown(vk));
    }
    std::atomic<bool> seen{false};
    platform::SetKeyDown(platform::VK_CONTROL, true);
    std::thread reader([&] { seen = platform::IsKeyDown(platform::VK_CONTROL); });
    reader.join();
    EXPECT_TRUE(seen);
}

TEST_F(KeyInputTest, ScriptAppliesKeysFrameByFrame) {
    ASSERT_TRUE(
        platform::LoadKeyScript("# press Z, then Return\n"
                                "0 down z\n"
                                "2 up Z   # released on the third poll\n"
                                "2 down return\n"
                                "4 up 0x0D\n"
                                "5 down 90\n"));
    // Each poll adds two marks, read after that frame's lines are applied. Z goes down on frame 0
    // and stays down on 1, frame 2 swaps it for Return, frame 4 lifts Return by its hex code, and
    // frame 5 presses Z by its decimal code 90.
    std::string trace;
    for (int f = 0; f < 6; ++f) {
        platform::AdvanceKeyScript();
        trace += platform::IsKeyDown('Z') ? 'Z' : '.';
        trace += platform::IsKeyDown(platform::VK_RETURN) ? 'R' : '.';
        trace += ' ';
    }
    EXPECT_EQ(trace, "Z. Z. .R .R .. Z. ");
    // The frame number counts finished polls, so it is 6 after frames 0 to 5.
    EXPECT_EQ(platform::KeyScriptFrame(), 6);
}

TEST_F(KeyInputTest, BadScriptsAreRefusedAndKeepTheOld) {
    ASSERT_TRUE(platform::LoadKeyScript("1 down Z\n"));
    // Covers a bad frame number, action or key name, a negative frame, a missing or surplus word,
    // and 0x100, which is one past the last key code.
    for (const char* bad : {"x down Z", "1 press Z", "1 down Nowhere", "-1 down Z", "1 down",
                            "1 down Z extra", "1 down 0x100"}) {
        std::string error;
        EXPECT_FALSE(platform::LoadKeyScript(bad, &error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << bad;
    }
    // The first call plays frame 0, which has no lines, and the second plays frame 1, where the
    // script loaded first presses Z. This shows that the refused texts neither replaced it nor
    // moved its position.
    platform::AdvanceKeyScript();
    platform::AdvanceKeyScript();
    EXPECT_TRUE(platform::IsKeyDown('Z'));
}

TEST_F(KeyInputTest, NoScriptLeavesKeysAlone) {
    platform::SetKeyDown('A', true);
    platform::AdvanceKeyScript();
    EXPECT_FALSE(platform::HasKeyScript());
    EXPECT_TRUE(platform::IsKeyDown('A'));
}

}  // namespace
