/*
 * Runs the scene manager frame by frame with stub scenes and recording frame services, so that the
 * order of what happens in a frame can be compared as text. Scenes and services write to one
 * shared log; a test sets its switches, runs a frame and compares the entries of that frame alone.
 * The manager, the scene creators, the services and the window mailbox are global, so the fixture
 * resets them around each of its tests. The timing factors are checked on separate managers.
 */
#include "scenes/framework/scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/sjis_literal.h"
#include "media/input/input_state.h"
#include "platform/message_box.h"
#include "platform/window_mailbox.h"
#include "scenes/framework/frame_services.h"
#include "window_close.h"

namespace {

std::vector<std::string> g_Log;
// The recording services are lambdas without captures, so the answers they give have to be globals
// that a test sets before a frame.
int g_CountedFrames = 0;
int g_TestMode = 0;
bool g_RestoreOk = true;

void Note(const std::string& what) {
    g_Log.push_back(what);
}

// A scene of three states (fade-in, one own state, fade-out) that logs what
// it runs. Fading takes one frame; its own state requests m_nNextScene when
// the test has set `leaveTo`. (The stage's own keep rule and button latch
// are run with the real stage scene in the stage's scene-manager tests.)
class StubScene : public SceneBase {
public:
    explicit StubScene(int type) : m_nType(type) {
        // Play becomes state 1, between fade-in as state 0 and fade-out as state 2; the 3 in
        // Update is the number of states.
        SetStateHandlers<StubScene>({&StubScene::Play});
        Note("create " + std::to_string(type));
    }
    ~StubScene() override { Note("delete " + std::to_string(m_nType)); }

    void Update() override { UpdateScene(3); }
    void Init() override {
        Note("init " + std::to_string(m_nType));
        // Thrown after the note, so the log still shows that Init was entered. This throws a
        // std::string and CreateThrowing a character literal, so both forms of text are tried.
        if (s_ThrowInInit) throw std::string("init failed");
    }
    int FadeIn() override {
        Note("fadein " + std::to_string(m_nType));
        m_nState = 1;
        return 0;
    }
    int Play() {
        Note("play " + std::to_string(m_nType));
        if (s_LeaveTo >= 0) {
            SceneMgr.m_nNextScene = s_LeaveTo;
            // Cleared after one use, because the next scene shares this static and would otherwise
            // leave in its first Play too.
            s_LeaveTo = -1;
            m_nState = 2;
        }
        return 0;
    }
    // Play only files the request; m_nScene changes here, after the fade. The manager acts on it
    // in the next frame, so this scene isn't deleted while its own method runs.
    int FadeOut() override {
        Note("fadeout " + std::to_string(m_nType));
        SceneMgr.m_nPrevScene = m_nType;
        SceneMgr.m_nScene = SceneMgr.m_nNextScene;
        return 0;
    }

    // Static, so that a test can set them before the scene exists: creation, Init and fade-in all
    // fall in one Step.
    static inline int s_LeaveTo = -1;
    static inline bool s_ThrowInInit = false;
    int m_nType;
};

template <int Type>
std::unique_ptr<SceneBase> CreateStub() {
    return std::make_unique<StubScene>(Type);
}

std::unique_ptr<SceneBase> CreateNothing() {
    return nullptr;
}

std::unique_ptr<SceneBase> CreateThrowing() {
    throw "no scene today";
}

void RegisterStubs() {
    RegisterSceneCreator(kTitleScene, &CreateStub<kTitleScene>);
    RegisterSceneCreator(kCampScene, &CreateStub<kCampScene>);
    RegisterSceneCreator(kWorldMapScene, &CreateStub<kWorldMapScene>);
    RegisterSceneCreator(kStageScene, &CreateStub<kStageScene>);
    RegisterSceneCreator(kBattleScene, &CreateStub<kBattleScene>);
}

FrameServices RecordingServices() {
    FrameServices services;
    services.WaitFrame = [](int rate) { Note("wait " + std::to_string(rate)); };
    services.MarkFrameStart = [] { Note("mark"); };
    services.RestoreSurfaces = [] {
        Note("restore");
        return g_RestoreOk;
    };
    services.PollInput = [] { Note("poll"); };
    services.CountFrames = [] {
        Note("count");
        return g_CountedFrames;
    };
    services.TestMode = [] { return g_TestMode; };
    services.DrawFrameRate = [](int fps) { Note("fps " + std::to_string(fps)); };
    services.PresentFrame = [](int rate) { Note("present " + std::to_string(rate)); };
    return services;
}

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetWindowMailbox();
        // The handler holds a pointer to this fixture, so TearDown must take it off before the
        // fixture is destroyed.
        platform::SetMessageBoxLog(
            [this](const std::string&, const std::string& text) { boxes_.push_back(text); });
        ResetManager();
        g_Log.clear();
        g_CountedFrames = 0;
        g_TestMode = 0;
        g_RestoreOk = true;
        StubScene::s_LeaveTo = -1;
        StubScene::s_ThrowInInit = false;
        RegisterStubs();
        g_FrameServices = RecordingServices();
        SceneMgr.SetFrameRate(60);
    }
    void TearDown() override {
        ResetManager();
        ClearSceneCreators();
        g_FrameServices = DefaultFrameServices();
        platform::SetMessageBoxLog(nullptr);
        platform::ResetWindowMailbox();
    }
    static void ResetManager() {
        SceneMgr.DeleteAll();
        SceneMgr.m_nScene = SceneMgr.m_nNextScene = SceneMgr.m_nPrevScene = 0;
        SceneMgr.m_bKeepScenes = 0;
        // If this stayed set after a failed creation, the next test's frames would make no scene.
        SceneMgr.m_bCreateFailed = 0;
    }
    // Runs one frame and returns what it logged.
    std::vector<std::string> Frame() {
        g_Log.clear();
        // Expects the game to go on; a test of a frame that ends it has to call Step() itself.
        EXPECT_EQ(SceneMgr.Step(), 1);
        return g_Log;
    }
    std::vector<std::string> boxes_;
};

using Log = std::vector<std::string>;

TEST_F(SceneManagerTest, FirstFrameCreatesTheTitleAndRunsInitAndFadeIn) {
    EXPECT_EQ(Frame(), (Log{"wait 60", "mark", "restore", "poll", "create 0", "init 0", "fadein 0",
                            "count", "present 60"}));
    ASSERT_NE(SceneMgr.m_pTitle, nullptr);
    EXPECT_EQ(SceneMgr.m_pTitle->m_nState, 1);
    EXPECT_EQ(Frame(),
              (Log{"wait 60", "mark", "restore", "poll", "play 0", "count", "present 60"}));
}

TEST_F(SceneManagerTest, FailedRestoreEndsTheGameBeforeInput) {
    g_RestoreOk = false;
    EXPECT_EQ(SceneMgr.Step(), 0);
    EXPECT_EQ(g_Log, (Log{"wait 60", "mark", "restore"}));
    EXPECT_EQ(SceneMgr.m_pTitle, nullptr);
}

TEST_F(SceneManagerTest, FrameRateTextOnlyInTestModeOne) {
    g_CountedFrames = 59;
    const struct {
        int testMode;
        bool drawn;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        g_TestMode = c.testMode;
        const Log log = Frame();
        const bool drawn = std::find(log.begin(), log.end(), "fps 59") != log.end();
        EXPECT_EQ(drawn, c.drawn) << "TestMode " << c.testMode;
        EXPECT_EQ(log.back(), "present 60");
    }
}

TEST_F(SceneManagerTest, LeavingAFadedOutSceneSwitchesNextFrame) {
    Frame();
    // Set after the fade-in frame, so the second frame plays and files the request, the third
    // fades out and sets m_nScene to 2, and the fourth deletes scene 0 before it creates scene 2.
    StubScene::s_LeaveTo = kWorldMapScene;
    Frame();  // play: request the world map
    EXPECT_EQ(Frame(),
              (Log{"wait 60", "mark", "restore", "poll", "fadeout 0", "count", "present 60"}));
    EXPECT_EQ(SceneMgr.m_nScene, kWorldMapScene);
    EXPECT_EQ(SceneMgr.m_nPrevScene, kTitleScene);
    EXPECT_EQ(Frame(), (Log{"wait 60", "mark", "restore", "poll", "delete 0", "create 2", "init 2",
                            "fadein 2", "count", "present 60"}));
    EXPECT_EQ(SceneMgr.m_pTitle, nullptr);
}

// With the scenes kept, the scene left stays while the next is made; once
// no longer kept, the next frame deletes it.
TEST_F(SceneManagerTest, KeptScenesSurviveTheSwitchUntilTheKeepingEnds) {
    Frame();
    SceneBase* title = SceneMgr.m_pTitle.get();
    SceneMgr.m_bKeepScenes = 1;
    StubScene::s_LeaveTo = kCampScene;
    Frame();
    Frame();  // the title's fade-out
    EXPECT_EQ(Frame(), (Log{"wait 60", "mark", "restore", "poll", "create 1", "init 1", "fadein 1",
                            "count", "present 60"}));
    EXPECT_EQ(SceneMgr.m_pTitle.get(), title);
    SceneMgr.m_bKeepScenes = 0;
    // Entry 4 is the first after wait, mark, restore and poll, so the title is deleted before the
    // camp's own update.
    EXPECT_EQ(Frame()[4], "delete 0");
    EXPECT_EQ(SceneMgr.m_pTitle, nullptr);
    EXPECT_NE(SceneMgr.m_pCamp, nullptr);
}

TEST_F(SceneManagerTest, SwitchDeletesInTypeOrderAndDeleteAllInMemberOrder) {
    SceneMgr.m_bKeepScenes = 1;
    // The scenes are made from 4 down to 0, so a deletion from 0 upwards can't just be following
    // the order of creation.
    for (int type = kBattleScene; type >= kTitleScene; --type) SceneMgr.Switch(type);
    SceneMgr.m_bKeepScenes = 0;
    g_Log.clear();
    // No scene has type 7, so nothing is made and all five existing scenes are deleted.
    SceneMgr.Switch(7);
    EXPECT_EQ(g_Log, (Log{"delete 0", "delete 1", "delete 2", "delete 3", "delete 4"}));

    SceneMgr.m_bKeepScenes = 1;
    for (int type = kTitleScene; type <= kBattleScene; ++type) SceneMgr.Switch(type);
    g_Log.clear();
    SceneMgr.DeleteAll();
    // The world map, type 2, goes last although it was made third: the order follows neither the
    // type numbers nor the creation.
    EXPECT_EQ(g_Log, (Log{"delete 0", "delete 1", "delete 3", "delete 4", "delete 2"}));
    g_Log.clear();
    SceneMgr.DeleteAll();
    EXPECT_TRUE(g_Log.empty());
}

TEST_F(SceneManagerTest, SceneOutsideTheTypesUpdatesNothing) {
    SceneMgr.m_nScene = 5;
    EXPECT_EQ(Frame(), (Log{"wait 60", "mark", "restore", "poll", "count", "present 60"}));
    SceneMgr.m_nScene = -1;
    EXPECT_EQ(Frame(), (Log{"wait 60", "mark", "restore", "poll", "count", "present 60"}));
}

TEST_F(SceneManagerTest, ThrownTextInInitIsLoggedAndTheSceneStarts) {
    // The text thrown by Init is caught inside the frame: the fade-in still runs in that same
    // frame, and a window close is posted.
    StubScene::s_ThrowInInit = true;
    EXPECT_EQ(Frame(), (Log{"wait 60", "mark", "restore", "poll", "create 0", "init 0", "fadein 0",
                            "count", "present 60"}));
    EXPECT_TRUE(TakeWindowClosePost());
}

TEST_F(SceneManagerTest, ThrownTextInCreationClosesAndTheFrameGoesOn) {
    RegisterSceneCreator(kTitleScene, &CreateThrowing);
    EXPECT_EQ(Frame(), (Log{"wait 60", "mark", "restore", "poll", "count", "present 60"}));
    EXPECT_TRUE(TakeWindowClosePost());
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SceneManagerTest, FailedCreationShowsLackOfMemoryOnceAndCloses) {
    RegisterSceneCreator(kTitleScene, &CreateNothing);
    EXPECT_EQ(Frame(), (Log{"wait 60", "mark", "restore", "poll", "count", "present 60"}));
    EXPECT_TRUE(TakeWindowClosePost());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], SjisLiteral("メモリが不足しています！"));

    // The frames left before the window thread ends the program neither show
    // the box again nor make any scene.
    RegisterSceneCreator(kTitleScene, &CreateStub<kTitleScene>);
    // The creator works again by now, so only the failure the manager remembers keeps the title
    // from being made.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Frame(), (Log{"wait 60", "mark", "restore", "poll", "count", "present 60"}));
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(SceneMgr.m_pTitle, nullptr);
}

TEST_F(SceneManagerTest, ScenesLatchDecideAndCancelOncePerPress) {
    // Decide is reported on the first frame only; the fourth button, which
    // only the stage latches, is passed on every frame.
    InputState& input = InputStates.CheckedVectorAt(0);
    input = InputState();
    input.wButton = 1 | 8;
    Frame();
    EXPECT_EQ(input.wButton, 1 | 8);
    // The recording PollInput reads no device, so the test writes the held buttons itself before
    // each frame. The frame changes wButton in place: 1 | 8 stays 9 in the first frame and becomes
    // 8 in the second, where the decide bit is taken out.
    input.wButton = 1 | 8;
    Frame();
    EXPECT_EQ(input.wButton, 8);
    InputStates.CheckedVectorAt(0) = InputState();
}

TEST_F(SceneManagerTest, GameServicesRunAFrameWithoutADisplay) {
    g_FrameServices = DefaultFrameServices();
    // The default services write nothing to this log, which leaves only the scene's entries.
    // Frame() also checks that the lack of a display doesn't end the game.
    EXPECT_EQ(Frame(), (Log{"create 0", "init 0", "fadein 0"}));
    EXPECT_EQ(Frame(), (Log{"play 0"}));
}

TEST(SceneManagerTiming, FactorsFollowTheFrameRate) {
    // The expected values are rate / 60, its inverse 60 / rate, and a fade speed of 600 / rate
    // that doesn't fall below 1. A rate of 30 gives 0.5, 2 and 20; at 1000 the speed would be 0.6
    // and is held at 1. A rate of 0 gives the factors of 60, so nothing is divided by zero.
    const struct {
        int rate;
        double frameScale, stepScale;
        int fadeSpeed;
    } cases[] = {{60, 1, 1, 10},
                 {30, 0.5, 2, 20},
                 {120, 2, 0.5, 5},
                 {0, 1, 1, 10},
                 {1000, 1000 / 60.0, 0.06, 1},
                 {3000, 50, 0.02, 1}};
    for (const auto& c : cases) {
        SceneManager manager;
        manager.SetFrameRate(c.rate);
        EXPECT_DOUBLE_EQ(manager.m_dFrameScale, c.frameScale) << c.rate;
        EXPECT_DOUBLE_EQ(manager.m_dStepScale, c.stepScale) << c.rate;
        EXPECT_EQ(manager.m_nFadeSpeed, c.fadeSpeed) << c.rate;
    }
}

}  // namespace
