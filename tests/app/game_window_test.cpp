/*
 * Sends window messages straight to the main window's handler and checks what they change: the
 * activity flag, the test play values, the stage's state, the posted messages and the saved window
 * place. The fixture opens a window without a display and gives each test the camp scene, a blank
 * progress record and a blank party. Because the handler is called directly, its effects can be
 * checked as soon as Send returns, while messages it posts wait in the mailbox until DrainPosts
 * takes them out.
 */
#include "app/game_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/frame_globals.h"
#include "app/headless_game_window.h"
#include "app/test_play.h"
#include "data/ini_config.h"
#include "data/progress_record.h"
#include "data/window_record.h"
#include "foundation/worker_thread.h"
#include "platform/window/display_window.h"
#include "platform/window_mailbox.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"
#include "support/temp_folder.h"

namespace {

// Adds nothing to the base scene; the tests only need an object whose state and sub-step they can
// set and read.
class StubScene : public SceneBase {};

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Open());
        // Opening the window may leave messages behind, and they would be counted with those a
        // test expects.
        DrainPosts();
        SceneMgr.DeleteAll();
        SceneMgr.m_nScene = kCampScene;
        Progress = ProgressRecord();
        PartyRoster.assign(PartyRoster.size(), FriendRecord());
    }
    void TearDown() override {
        SceneMgr.DeleteAll();
        SceneMgr.m_nScene = 0;
        game.Close();
        // The configuration outlives the fixture, so window mode is switched off again for the
        // tests that follow.
        IniConfig[kIniWindowMode] = 0;
    }
    // The posted messages, oldest first.
    std::vector<uint32_t> DrainPosts() {
        std::vector<uint32_t> posted;
        platform::Message msg;
        while (platform::PeekWindowMessage(msg, true)) posted.push_back(msg.message);
        return posted;
    }
    void Send(uint32_t message, uintptr_t wParam = 0) {
        MainWindow.HandleMessage({message, wParam, 0});
    }

    // Declared before the window, so the folder is destroyed after it.
    TempFolder folder;
    HeadlessGameWindow game;
};

TEST_F(GameWindowTest, ActivationIsFollowed) {
    Send(platform::WM_ACTIVATEAPP, 1);
    EXPECT_EQ(bAppActive, 1);
    Send(platform::WM_ACTIVATEAPP, 0);
    EXPECT_EQ(bAppActive, 0);
}

TEST_F(GameWindowTest, EscapeClosesInEverySceneAndOutsideATestPlay) {
    for (int scene : {kTitleScene, kStageScene}) {
        SceneMgr.m_nScene = scene;
        Send(platform::WM_KEYDOWN, VK_ESCAPE);
        EXPECT_EQ(DrainPosts(), std::vector<uint32_t>{platform::WM_CLOSE});
    }
}

TEST_F(GameWindowTest, TestPlayKeysOnMoneyAndScoutPoints) {
    // VK_F1 + 2 is F3, which acts on the money, and VK_F1 + 3 is F4, which acts on the scout
    // points. Both values are set and checked in every row, which also shows that a key leaves the
    // other value alone.
    const struct {
        int32_t testPlay, scene;
        uint32_t key;
        int32_t money, scout, moneyOut, scoutOut;
    } cases[] = {
        {1, kCampScene, VK_F1 + 2, 999950, 5, 999999, 5},  // money limited to 999999
        {1, kCampScene, VK_F1 + 3, 0, 995, 0, 1000},       // scout points limited to 1000
        {1, kCampScene, VK_F1 + 3, 0, -40, 0, 1},          // ... and at least 1
        {1, kTitleScene, VK_F1 + 2, 10, 5, 10, 5},         // nothing on the title
        {0, kCampScene, VK_F1 + 2, 10, 5, 10, 5},          // nothing outside a test play
        {1, kCampScene, VK_F9, 10, 5, 10, 5},              // F9 has no action
    };
    for (const auto& c : cases) {
        bTestPlay = c.testPlay;
        SceneMgr.m_nScene = c.scene;
        Progress.m_nMoney = c.money;
        Progress.m_nScoutPoints = c.scout;
        Send(platform::WM_KEYDOWN, c.key);
        EXPECT_EQ(Progress.m_nMoney, c.moneyOut) << c.key << " " << c.scene;
        EXPECT_EQ(Progress.m_nScoutPoints, c.scoutOut) << c.key << " " << c.scene;
    }
}

TEST_F(GameWindowTest, F1OnAnEmptyFirstSlotAndF7OutsideAStageChangeNothing) {
    // Outside a test play these keys do nothing, so the checks below would pass without proving
    // anything.
    bTestPlay = 1;
    Send(platform::WM_KEYDOWN, VK_F1);
    EXPECT_EQ(PartyRoster.CheckedVectorAt(0).m_nExp, 0);

    // F7 with a battle running does nothing; on a stage alone it clears the stage.
    SceneMgr.m_pStage = std::make_unique<StubScene>();
    // State 5 and sub-step 3 differ from the values F7 sets, so both an ignored press and an
    // accepted one can be told from the start values.
    SceneMgr.m_pStage->m_nState = 5;
    SceneMgr.m_pStage->m_nSubStep = 3;
    SceneMgr.m_pBattle = std::make_unique<StubScene>();
    SceneMgr.m_nScene = kBattleScene;
    Send(platform::WM_KEYDOWN, VK_F1 + 6);
    EXPECT_EQ(SceneMgr.m_pStage->m_nState, 5);
    // With the battle gone and the stage as current scene, the same key now moves the stage to
    // state 27 and starts it at sub-step 0.
    SceneMgr.m_pBattle.reset();
    SceneMgr.m_nScene = kStageScene;
    Send(platform::WM_KEYDOWN, VK_F1 + 6);
    EXPECT_EQ(SceneMgr.m_pStage->m_nState, 27);
    EXPECT_EQ(SceneMgr.m_pStage->m_nSubStep, 0);
}

TEST_F(GameWindowTest, CloseSavesTheWindowPlaceOnlyAfterStartUpAndInWindowMode) {
    // The first row meets all the conditions for saving; each later row breaks just one of them:
    // start-up done, window mode, not minimised.
    const struct {
        int32_t windowMode;
        uint8_t initDone;
        bool minimised, saved;
    } cases[] = {
        {1, 1, false, true}, {1, 0, false, false}, {0, 1, false, false}, {1, 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowMode << int(c.initDone) << c.minimised);
        // The first row writes Window.dat, which would make the later rows look saved if the
        // folder were not emptied.
        std::filesystem::remove_all(folder.path() / "user_data");
        std::filesystem::create_directories(folder.path() / "user_data");
        platform::InvalidateGamePathCache();
        IniConfig[kIniWindowMode] = c.windowMode;
        bInitDone = c.initDone;
        game.window->SetOuterPosition(120, 80);
        game.window->Show(c.minimised ? platform::ShowMode::kMinimizedNoActivate
                                 : platform::ShowMode::kNormal);
        // The close in the previous round set both handles to 0, and a handler without a window
        // ignores WM_CLOSE, so they are set anew.
        MainWindow.m_hWnd = hMainWnd = reinterpret_cast<intptr_t>(game.window.get());
        // Moving and showing the window can post messages of their own; only those of the close
        // are to be looked at.
        DrainPosts();

        Send(platform::WM_CLOSE);
        EXPECT_EQ(MainWindow.m_hWnd, 0);
        EXPECT_EQ(hMainWnd, 0);
        std::vector<uint32_t> posted = DrainPosts();
        EXPECT_NE(std::find(posted.begin(), posted.end(), platform::WM_QUIT), posted.end());
        EXPECT_EQ(std::filesystem::exists(folder.path() / "user_data" / "Window.dat"), c.saved);
        if (c.saved) {
            WindowRecord record;
            // Read back through the record's own loader, so the test covers the position and size
            // as stored and not just that a file exists.
            ASSERT_TRUE(record.LoadFromFile("user_data\\Window.dat", true));
            EXPECT_EQ(record.m_nX, 120);
            EXPECT_EQ(record.m_nY, 80);
            EXPECT_EQ(record.m_nWidth, 640);
            EXPECT_EQ(record.m_nHeight, 480);
        }
        // A second close finds the window gone.
        Send(platform::WM_CLOSE);
        EXPECT_TRUE(DrainPosts().empty());
    }
}

}  // namespace
