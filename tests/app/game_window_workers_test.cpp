// The window thread and the worker threads: the stage music an event asked
// for, and the shut-down's waits for the workers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "app/frame_globals.h"
#include "app/game_window.h"
#include "app/headless_game_window.h"
#include "data/ini_config.h"
#include "foundation/worker_thread.h"
#include "media/sound/bgm_manager.h"
#include "platform/audio/audio_output.h"
#include "platform/messages.h"
#include "platform/window/display_window.h"
#include "platform/window_mailbox.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/stage_event_fixture.h"
#include "scenes/title/scene_music.h"
#include "support/sound_fixtures.h"
#include "support/serving_wait.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// The program's music player on the offline output, with Ogg tunes of these
// names (game paths under `folder`) written.
void StartMusic(const std::filesystem::path& folder, const std::vector<const char*>& tunes) {
    std::filesystem::create_directories(folder / "bgm");
    for (const char* tune : tunes)
        std::ofstream(folder / "bgm" / tune, std::ios::binary)
            << sound_fixtures::OggTone(22050, 2.0, 330);
    platform::InvalidateGamePathCache();
    platform::SetPreferredAudioBackend(platform::AudioBackend::Offline);
    ASSERT_TRUE(platform::OpenAudio(platform::AudioBackend::Offline));
    ResetBgmNameTables();
    ASSERT_EQ(Bgm.Init(2, &BgmOggNames, &BgmMidiNames, 4), 1);
}

void StopMusic() {
    Bgm.Release();
    ResetBgmNameTables();
    platform::CloseAudio();
    platform::SetPreferredAudioBackend(platform::AudioBackend::Sdl);
}

void RenderMusic(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    platform::RenderAudio(out.data(), frames);
}

// A stage back from a battle, whose window procedure is the game window's.
class EventMusicTest : public StageEventFixture {
protected:
    void SetUp() override {
        StageEventFixture::SetUp();
        StartMusic(folder_.path(), {"Stage.ogg", "Event.ogg"});
        platform::ResetWindowMailbox();
        platform::OpenWindowMailbox(&MainWndProc);
        SceneMgr.m_nScene = kStageScene;
        SceneMgr.m_nPrevScene = kBattleScene;
    }
    void TearDown() override {
        thGame.Exit();
        StopMusic();
        platform::ResetWindowMailbox();
        SceneMgr.m_nScene = 0;
        StageEventFixture::TearDown();
    }
};

TEST_F(EventMusicTest, AnEventsTuneServedAfterTheThreadEndedStillStartsFromTheBeginning) {
    // The stage tune goes on where it was after the battle, some way in.
    ASSERT_EQ(Bgm.SetFile(2, "bgm\\Stage.ogg"), 1);
    ASSERT_EQ(Bgm.Play(0, 2, 1, 1), 1);
    RenderMusic(8820);
    ASSERT_GT(Bgm.Vox().Player(0)->DecodedFrames(), 0);

    // A message, then the event's tune. The game thread is held while the
    // event thread closes the message, queues the tune and ends, so the
    // request is served after the thread's end.
    AddEvent(0, 0, kTimingTurnStart, {Act(1, {}, {"wait"}), Act(9, {0}, {"bgm\\Event.ogg"})});
    std::atomic<int> result{-1};
    ASSERT_TRUE(thGame.Start([&] { result = stage_->RunEvents(nullptr, kTimingTurnStart); }));
    ASSERT_TRUE(WaitServing([] { return EventScript::presented >= 2; }));
    ASSERT_TRUE(thGame.Suspend());
    ASSERT_TRUE(thEvent.Suspend());
    EventScript::buttons.assign(EventScript::polled + 1, kButtonDecide);
    thEvent.Resume();
    ASSERT_TRUE(WaitServing([] { return thEvent.HasEnded(); }));
    thGame.Resume();
    ASSERT_TRUE(WaitServing([] { return thGame.HasEnded(); }));
    thGame.ReleaseHandle();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Progress.m_BgmNames[0], "bgm\\Event.ogg");

    // Started as during the event, not resumed where the stage tune was.
    EXPECT_EQ(Bgm.Vox().PlayingChannel(), 0);
    EXPECT_EQ(Bgm.Vox().Player(0)->DecodedFrames(), 0);
    EXPECT_TRUE(Bgm.Vox().Player(0)->IsPlaying());
}

// The game window with the title music playing, ready to close.
class ShutDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Open());
        IniConfig[kIniWindowMode] = 0;
        StartMusic(folder.path(), {"Title.ogg"});
        SceneMgr.m_nScene = kTitleScene;
        ASSERT_EQ(Bgm.Play(0, 0, 0, 1), 1);
    }
    void TearDown() override {
        thGame.Exit();
        thEvent.Exit();
        StopMusic();
        game.Close();
    }
    void Close() { MainWindow.HandleMessage({platform::WM_CLOSE, 0, 0}); }

    TempFolder folder;
    HeadlessGameWindow game;
};

TEST_F(ShutDownTest, AMusicRequestAnsweredWhileTheWorkersEndPlaysNothing) {
    // The game thread's frame in progress when the close asks it to end
    // starts a scene's music.
    ASSERT_TRUE(thGame.Start([] {
        QuitWithinFiveSeconds();
        PlaySceneMusic(0, 0, "bgm\\Title.ogg");
    }));
    Close();
    EXPECT_TRUE(thGame.HasEnded());
    EXPECT_EQ(MainWindow.m_hWnd, 0);
    EXPECT_EQ(Bgm.Vox().PlayingChannel(), -1);
    EXPECT_FALSE(Bgm.Vox().Player(0)->IsPlaying());
}

TEST_F(ShutDownTest, ACloseEndsAnEventThreadTheGameThreadStartsAfterIt) {
    // The close finds no event thread; the game thread's frame in progress
    // then starts a page and waits for its end before it can see its quit.
    std::atomic<int> eventQuit{-1};
    ASSERT_TRUE(thGame.Start([&] {
        QuitWithinFiveSeconds();
        if (!thEvent.Start([&] { eventQuit = QuitWithinFiveSeconds() ? 1 : 0; })) return;
        while (!thEvent.HasEnded()) std::this_thread::sleep_for(1ms);
        thEvent.ReleaseHandle();
    }));
    Close();
    EXPECT_TRUE(thGame.HasEnded());
    EXPECT_EQ(eventQuit, 1);
}

}  // namespace
