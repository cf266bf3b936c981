#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "media/sound/bgm_manager.h"
#include "platform/window_mailbox.h"
#include "stage_event_fixture.h"
#include "support/thread_wakeups.h"
#include "window_close.h"

namespace {

class StageEventThread : public StageEventFixture {
protected:
    void TearDown() override {
        platform::ResetWindowMailbox();
        StageEventFixture::TearDown();
    }
};

// Sends of WM_PLAYBGM seen by the window procedure (the test thread serves),
// and the file name the slot asked for held at each send.
struct MusicSends {
    static inline std::atomic<int> count{0};
    static inline uintptr_t wParam = 99;
    static inline intptr_t lParam = 99;
    static inline std::vector<std::string> names;

    static void Note(const platform::Message& msg) {
        if (msg.message != WM_PLAYBGM) return;
        wParam = msg.wParam;
        lParam = msg.lParam;
        names.push_back(BgmOggNames.CheckedVectorAt(static_cast<int>(msg.lParam)));
        ++count;
    }
};

// The music slots set up as at start-up, so that serving a request writes the
// name into the stage slot; back to the start-up names afterwards.
struct MusicSlots {
    MusicSlots() {
        ResetBgmNameTables();
        MusicSends::names.clear();
        EXPECT_EQ(Bgm.Init(2, &BgmOggNames, &BgmMidiNames, 4), 1);
    }
    ~MusicSlots() {
        Bgm.Release();
        ResetBgmNameTables();
    }
};

// The window procedure notes the sends of WM_PLAYBGM from now on.
void CountMusicSends() {
    MusicSends::count = 0;
    MusicSends::names.clear();
    platform::OpenWindowMailbox([](const platform::Message& msg) -> intptr_t {
        MusicSends::Note(msg);
        return 0;
    });
}

TEST_F(StageEventThread, MessagesCloseOnFreshDecidePresses) {
    AddEvent(0, 0, kTimingTurnStart,
             {Act(1, {}, {"\x82\xa0\n2"}), Act(1, {}, {"second"}), Count(1)});
    // Decide on frame 2 closes the first message; held on frame 3 it does not
    // close the second, which waits for the next press on frame 5.
    EventScript::buttons = {0, 0, kButtonDecide, kButtonDecide, 0, kButtonDecide};
    EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnStart), 0);
    EXPECT_EQ(Var(1), 1);
    EXPECT_EQ(EventScript::polled, 8u);  // the last frame only finds the page done
    EXPECT_EQ(EventScript::presented, 7);
    EXPECT_EQ(stage_->m_bEventQuit, 0);
    EXPECT_EQ(CurrentStage.m_Events[0].m_bRun, 1);
}

TEST_F(StageEventThread, TheGameThreadStartsTheStageMusicAsked) {
    const MusicSlots slots;
    CountMusicSends();
    // The second music command queues the request; the frame after it waits
    // until the game thread has served it.
    struct WaitForMusic {
        static void Poll() {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (EventScript::polled >= 2 && MusicSends::count == 0 &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EventScript::Poll();
        }
    };
    g_FrameServices.PollInput = &WaitForMusic::Poll;
    AddEvent(0, 0, kTimingTurnStart,
             {Act(9, {1}, {"bgm\\Battle.ogg"}), Act(9, {0}, {"bgm\\Stage.ogg"}), Act(2, {1})});
    EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnStart), 0);
    EXPECT_EQ(MusicSends::count, 1);  // only slot 0 asks for the music now
    EXPECT_EQ(MusicSends::wParam, kPlayBgmAskedByEvent);  // channel 0
    EXPECT_EQ(MusicSends::lParam, 2);
    EXPECT_EQ(MusicSends::names, (std::vector<std::string>{"bgm\\Stage.ogg"}));
    EXPECT_EQ(Progress.m_BgmNames[0], "bgm\\Stage.ogg");
    EXPECT_EQ(Progress.m_BgmNames[1], "bgm\\Battle.ogg");
}

TEST_F(StageEventThread, ARequestFromAPagesLastActionIsServedBeforeThePassReturns) {
    const MusicSlots slots;
    CountMusicSends();
    // Frames are not paced here, so the thread often ends before the game
    // thread looks at the queue again. The name changes while the game thread
    // serves the earlier requests.
    constexpr int kPasses = 50;
    for (int i = 0; i < kPasses; ++i) {
        CurrentStage.m_Events.clear();
        AddEvent(0, 0, kTimingTurnStart,
                 {Act(9, {0}, {"bgm\\A.ogg"}), Act(9, {0}, {"bgm\\B.ogg"}),
                  Act(9, {0}, {"bgm\\Stage.ogg"})});
        EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnStart), 0);
        // Each request is served with the newest name: the last one is the page's last.
        ASSERT_FALSE(MusicSends::names.empty());
        EXPECT_EQ(MusicSends::names.back(), "bgm\\Stage.ogg") << "pass " << i;
    }
    EXPECT_EQ(MusicSends::count, 3 * kPasses);
    EXPECT_EQ(Progress.m_BgmNames[0], "bgm\\Stage.ogg");
}

// The event thread's input poll, each frame 5 ms late.
void PollSlowly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EventScript::Poll();
}

TEST_F(StageEventThread, TheStageMusicNameChangesWhileTheGameThreadServesTheLastOne) {
    const MusicSlots slots;
    CountMusicSends();
    // Each frame starts late enough for the game thread to serve the request
    // of the frame before while the next name is being written; the two
    // threads meet only through the request queue (ThreadSanitizer checks it).
    g_FrameServices.PollInput = &PollSlowly;
    AddEvent(0, 0, kTimingTurnStart,
             {Act(9, {0}, {"bgm\\A.ogg"}), Act(9, {0}, {"bgm\\B.ogg"}),
              Act(9, {0}, {"bgm\\C.ogg"})});
    EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnStart), 0);
    EXPECT_EQ(MusicSends::count, 3);
    // A request served after the next name was written plays that newer name;
    // the names never go back, and the last one served is the last asked.
    ASSERT_EQ(MusicSends::names.size(), 3u);
    EXPECT_TRUE(std::is_sorted(MusicSends::names.begin(), MusicSends::names.end()));
    EXPECT_EQ(MusicSends::names.back(), "bgm\\C.ogg");
}

TEST_F(StageEventThread, TheWaitingGameThreadWakesForRequestsAndTheEndOnly) {
    const MusicSlots slots;
    CountMusicSends();
    // Slow frames: a game thread looking every millisecond would wake several
    // times a frame; one woken by the requests and the end wakes a few times.
    g_FrameServices.PollInput = &PollSlowly;
    AddEvent(0, 0, kTimingTurnStart,
             {Act(9, {0}, {"bgm\\A.ogg"}), Act(2, {40}), Act(9, {0}, {"bgm\\B.ogg"})});
    const long before = VoluntarySwitches();
    EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnStart), 0);
    const long wakeUps = VoluntarySwitches() - before;
    EXPECT_EQ(MusicSends::count, 2);
    // Forty frames lie between the two requests: each is served with its own name.
    EXPECT_EQ(MusicSends::names, (std::vector<std::string>{"bgm\\A.ogg", "bgm\\B.ogg"}));
    EXPECT_GE(EventScript::presented, 40);
    EXPECT_LT(wakeUps, EventScript::presented / 2) << EventScript::presented << " frames";
}

TEST_F(StageEventThread, AQuitEndsThePassAndNoFurtherEventStarts) {
    AddEvent(0, 0, kTimingTurnEnd, {Act(1, {}, {"never closed"})});
    AddEvent(0, 0, kTimingTurnEnd, {Count(1)});
    AddEvent(0, 0, kTimingEnemyTurnEnd, {Count(2)});
    std::thread closer([] {
        while (EventScript::presented < 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        thEvent.Exit();
    });
    EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnEnd), 0);
    closer.join();
    EXPECT_EQ(stage_->m_bEventQuit, 1);
    EXPECT_EQ(Var(1), 0);
    EXPECT_EQ(CurrentStage.m_Events[0].m_bRun, 0);

    // Shutting down: later trigger points start no event thread.
    EXPECT_FALSE(stage_->EndPhase(1));
    EXPECT_EQ(Var(2), 0);
    EXPECT_EQ(Var(1), 0);
}

TEST_F(StageEventThread, HeldWorkersStopAtTheirFrameBoundaries) {
    AddEvent(0, 0, kTimingTurnStart, {Act(1, {}, {"held"}), Count(1)});
    std::atomic<int> result{-1};
    // The game thread's pass runs on thGame, as in the program.
    ASSERT_TRUE(thGame.Start([&] { result = stage_->RunEvents(nullptr, kTimingTurnStart); }));
    while (EventScript::presented < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(thGame.Suspend());
    ASSERT_TRUE(thEvent.Suspend());
    const int frames = EventScript::presented;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(EventScript::presented, frames);
    EXPECT_EQ(result, -1);

    // Held, the script may change: decide on the next frame closes the message.
    EventScript::buttons.assign(EventScript::polled + 1, kButtonDecide);
    thGame.Resume();
    thEvent.Resume();
    while (!thGame.HasEnded()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    thGame.ReleaseHandle();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Var(1), 1);
}

TEST_F(StageEventThread, AFaultInACommandEndsThePassAndClosesTheProgram) {
    AddEvent(0, 0, kTimingTurnStart, {Act(7, {1, -1, 2, 0})});
    AddEvent(0, 0, kTimingTurnStart, {Count(1)});
    CurrentStage.m_Tiles.clear();  // the map chip change meets an empty list
    TakeWindowClosePost();         // the pictures are missing here: that close is not the fault's
    EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnStart), 0);
    EXPECT_EQ(stage_->m_bEventQuit, 1);
    EXPECT_EQ(Var(1), 0);
    EXPECT_TRUE(TakeWindowClosePost());
}

TEST_F(StageEventThread, WaitsCountFramesAtTheFrameRate) {
    struct Case {
        int frameRate;
        int frames;
        int presented;
    };
    const Case cases[] = {{60, 60, 61}, {120, 60, 121}, {30, 30, 16}, {60, 0, 1}, {60, -5, 1}};
    for (const Case& c : cases) {
        SceneMgr.SetFrameRate(c.frameRate);
        CurrentStage.m_Events.clear();
        AddEvent(0, 0, kTimingTurnStart, {Act(2, {c.frames})});
        EventScript::presented = 0;
        EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnStart), 0);
        // The frames waited plus the one on which the wait finishes.
        EXPECT_EQ(EventScript::presented, c.presented) << c.frameRate << " " << c.frames;
    }
}

}  // namespace
