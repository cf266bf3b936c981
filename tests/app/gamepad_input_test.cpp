// A pad drives the game through the same path as in play: SDL's joystick
// events, pumped by the window, read by the frame step's poll, and acted on
// by a scene.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/input_startup.h"
#include "app/scene_registration.h"
#include "media/input/key_config.h"
#include "platform/input/joystick.h"
#include "platform/input/key_state.h"
#include "platform/window/display_window.h"
#include "scenes/framework/frame_services.h"
#include "scenes/scene_test_env.h"
#include "support/temp_folder.h"

namespace {

class GamepadInputTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        platform::ResetJoysticks();
        platform::ClearAllKeys();
        platform::WindowOptions options;
        options.headless = true;
        window_ = platform::DisplayWindow::Create(options);
        ASSERT_NE(window_, nullptr);
        RegisterGameScenes();
        g_FrameServices = DefaultFrameServices();
        KeyConfig = {};
        InputStates.CheckedVectorAt(0) = InputState();
        InputStates.CheckedVectorAt(0).SetKeyRepeat(18, 6);
        StartInputDevices();  // no CustomKey.dat here: the fixed layout
    }
    void TearDown() override {
        if (pad_) SDL_JoystickClose(pad_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        SceneMgr.DeleteAll();
        ClearSceneCreators();
        StopInputDevices();
        window_.reset();
        platform::ClearAllKeys();
        InputStates.CheckedVectorAt(0) = InputState();
        SceneTest::TearDown();
    }
    // One frame as the program runs it: the window thread pumps its events,
    // then the game thread steps the scenes.
    void Frame() {
        window_->PumpEvents();
        SceneMgr.Step();
    }
    void PlugIn() {
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(device_);
        ASSERT_NE(pad_, nullptr);
    }
    void Unplug() {
        SDL_JoystickClose(pad_);
        pad_ = nullptr;
        SDL_JoystickDetachVirtual(device_);
        device_ = -1;
    }
    void HoldDown(bool down) { SDL_JoystickSetVirtualAxis(pad_, 1, down ? 32767 : 0); }
    int Row() const { return MenuCursor.m_pCurrent->nRow; }

    TempFolder folder_;
    std::unique_ptr<platform::DisplayWindow> window_;
    SDL_Joystick* pad_ = nullptr;
    int device_ = -1;
};

TEST_F(GamepadInputTest, PadPluggedInWhileRunningMovesTheTitleMenuCursor) {
    // The title fades in with no pad attached: the poll fails and waits to ask again.
    SceneMgr.m_nScene = kTitleScene;
    for (int frame = 0; frame < 200 && !(SceneMgr.m_pTitle && SceneMgr.m_pTitle->m_nState == 1);
         ++frame)
        Frame();
    ASSERT_TRUE(SceneMgr.m_pTitle && SceneMgr.m_pTitle->m_nState == 1);
    ASSERT_EQ(Row(), 0);

    PlugIn();
    HoldDown(true);
    // A failed pad is asked again within 120 frames; its down moves the cursor.
    int frames = 0;
    while (Row() == 0 && frames < 130) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(Row(), 1);
    EXPECT_LE(frames, 121);
    HoldDown(false);
    Frame();
    EXPECT_EQ(Row(), 1);
    HoldDown(true);
    Frame();  // a fresh press acts on its first frame
    EXPECT_EQ(Row(), 2);
    HoldDown(false);
    Frame();

    // Unplugged: the keyboard answers again.
    Unplug();
    Frame();
    platform::SetKeyDown(platform::VK_UP, true);
    Frame();
    EXPECT_EQ(Row(), 1);
    platform::SetKeyDown(platform::VK_UP, false);
    Frame();

    // Plugged in again, it is found on the next ask.
    PlugIn();
    HoldDown(true);
    frames = 0;
    while (Row() == 1 && frames < 130) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(Row(), 2);
    EXPECT_LE(frames, 121);
}

}  // namespace
