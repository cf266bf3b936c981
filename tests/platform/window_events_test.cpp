/*
 * Pushes made-up SDL events into SDL's queue, lets the window pump them, and checks the messages
 * left in the mailbox and the state of the key table. The mailbox and the key table outlive a
 * single window, so the fixture resets both around each test. A test pushes first, then pumps, and
 * only then collects the messages, since the pump is what turns events into messages.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/key_state.h"
#include "platform/window/display_window.h"
#include "platform/window_mailbox.h"

namespace {

using platform::Message;

// The window id is not set here; a test that cares which window an event belongs to fills it in
// afterwards.
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = uint8_t(id);
    return e;
}

SDL_Event KeyEvent(bool down, SDL_Keycode sym, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
}

class WindowEventsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. This has to come
        // before the window is created, because SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        platform::ResetWindowMailbox();
        platform::ClearAllKeys();
        platform::OpenWindowMailbox([](const Message&) -> intptr_t { return 0; });
        platform::WindowOptions options;
        options.headless = GetParam();
        window = platform::DisplayWindow::Create(options);
        ASSERT_NE(window, nullptr);
        window->PumpEvents();  // whatever the driver reported on creation
        Message msg;
        // Messages from the pump above are removed too, so that the exact counts in the tests
        // cover only their own events.
        while (platform::PeekWindowMessage(msg, true)) {
        }
    }
    void TearDown() override {
        // The window goes before the mailbox is reset, so anything posted while it closes is
        // cleared as well.
        window.reset();
        platform::ResetWindowMailbox();
        platform::ClearAllKeys();
    }
    // Takes the messages out in the order they were posted, so a second call returns only newer
    // ones.
    std::vector<Message> Posted() {
        std::vector<Message> out;
        Message msg;
        while (platform::PeekWindowMessage(msg, true)) out.push_back(msg);
        return out;
    }
    std::unique_ptr<platform::DisplayWindow> window;
};

TEST_P(WindowEventsTest, EventsBecomeWindowMessages) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    const SDL_Event events[] = {
        WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
        KeyEvent(true, SDLK_LEFT, SDL_SCANCODE_LEFT),
        KeyEvent(true, SDLK_LEFT, SDL_SCANCODE_LEFT, true),
        motion,                                              // no message
        KeyEvent(true, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN),  // no virtual key
        KeyEvent(false, SDLK_LEFT, SDL_SCANCODE_LEFT),
        KeyEvent(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE),
        WindowEvent(SDL_WINDOWEVENT_MOVED),  // no message
        WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
        WindowEvent(SDL_WINDOWEVENT_CLOSE),
        quit,
    };
    // Each event is copied because SDL_PushEvent takes a pointer to a non-const event. It returns
    // 1 when the event was queued, 0 when it was filtered out and a negative value on error.
    for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    // The result counts messages, not events: eleven are pushed, and the motion, the unknown key
    // and the move give none.
    EXPECT_EQ(window->PumpEvents(), 8);

    // The low bits of a key's lParam hold the repeat count, here 1. Bit 30 says the key was
    // already down, which marks the repeat, and a release sets bits 30 and 31: 0x80000000 +
    // 0x40000000 + 1 = 0xC0000001. Closing the window and quitting both arrive as WM_CLOSE.
    const Message expected[] = {
        {platform::WM_ACTIVATEAPP, 1, 0},
        {platform::WM_KEYDOWN, 0x25, 1},
        {platform::WM_KEYDOWN, 0x25, 1 | intptr_t(1) << 30},
        {platform::WM_KEYUP, 0x25, intptr_t(0xC0000001u)},
        {platform::WM_KEYDOWN, 0x1B, 1},
        {platform::WM_ACTIVATEAPP, 0, 0},
        {platform::WM_CLOSE, 0, 0},
        {platform::WM_CLOSE, 0, 0},
    };
    std::vector<Message> got = Posted();
    // A wrong count ends the test here, before the loop could index past the expected messages.
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].message) << i;
        EXPECT_EQ(got[i].wParam, expected[i].wParam) << i;
        EXPECT_EQ(got[i].lParam, expected[i].lParam) << i;
    }
}

TEST_P(WindowEventsTest, PumpFeedsTheKeyTable) {
    SDL_Event down = KeyEvent(true, SDLK_z, SDL_SCANCODE_Z);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    window->PumpEvents();
    EXPECT_TRUE(platform::IsKeyDown('Z'));
    SDL_Event up = KeyEvent(false, SDLK_z, SDL_SCANCODE_Z);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    // The release is already queued, so the wait must report it and leave it for the pump that
    // follows.
    EXPECT_TRUE(window->WaitForEvents(1000));
    window->PumpEvents();
    EXPECT_FALSE(platform::IsKeyDown('Z'));
}

// What a dialog window (another SDL window) leaves queued is not the game
// window's: its focus, close and keys post nothing; a key let go there still
// reaches the key table.
class WindowOfManyTest : public WindowEventsTest {};

TEST_P(WindowOfManyTest, EventsOfAnotherWindowAreNotTheGameWindows) {
    const uint32_t other = SDL_GetWindowID(window->NativeWindow()) + 100;
    SDL_Event focus = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    focus.window.windowID = other;
    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    close.window.windowID = other;
    SDL_Event key = KeyEvent(true, SDLK_RETURN, SDL_SCANCODE_RETURN);
    key.key.windowID = other;
    SDL_Event mine = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    mine.window.windowID = SDL_GetWindowID(window->NativeWindow());
    for (SDL_Event e : {focus, close, key, mine}) ASSERT_EQ(SDL_PushEvent(&e), 1);
    // Only the focus gain carries this window's id, so one message comes from four events.
    EXPECT_EQ(window->PumpEvents(), 1);
    const std::vector<Message> got = Posted();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, platform::WM_ACTIVATEAPP);
    // A wParam of 1 shows that the message came from the window's own focus gain; the other
    // window's focus loss would have given 0.
    EXPECT_EQ(got[0].wParam, 1u);
    EXPECT_FALSE(platform::IsKeyDown(0x0D));

    // The key is set by hand because the other window's key press was ignored; without this the
    // last check would hold even if the release did nothing.
    platform::SetKeyDown(0x0D, true);
    SDL_Event up = KeyEvent(false, SDLK_RETURN, SDL_SCANCODE_RETURN);
    up.key.windowID = other;
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    window->PumpEvents();
    EXPECT_FALSE(platform::IsKeyDown(0x0D));
}

// Only with a window: a headless one has no id to tell windows apart by.
INSTANTIATE_TEST_SUITE_P(Modes, WindowOfManyTest, ::testing::Values(false),
                         [](const auto&) { return "DummyVideo"; });

INSTANTIATE_TEST_SUITE_P(Modes, WindowEventsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "DummyVideo"; });

}  // namespace
