#include "stage_fixture.h"
#include "window_close.h"

#include "data/world_map_record.h"

namespace {

using StageClearTest = StageFixture;

TEST_F(StageClearTest, RewardBannerAndReturnToTheWorldMap) {
    struct Case {
        int reward, replayPercent, clearedBefore, money, expectedMoney;
    };
    const Case cases[] = {
        {25, 50, 0, 100, 125},
        {25, 50, 1, 100, 113},  // half of 25 rounds away from zero
        {500, 50, 0, 999800, 999999},
        {0, 50, 0, 7, 7},
    };
    for (const Case& c : cases) {
        CurrentStage.m_nReward = c.reward;
        CurrentStage.m_nReplayRewardPercent = c.replayPercent;
        Progress.m_nMoney = c.money;
        Progress.m_nStageNumber = 4;
        Progress.m_ClearedFlags[4] = 0;
        auto stage = MakeStage();
        stage->m_bClearedBefore = c.clearedBefore;
        stage->Enter(kStageClear);
        stage->Run();
        EXPECT_EQ(Progress.m_nMoney, c.expectedMoney);
        ASSERT_EQ(stage->m_nSubStep, 1);
        EXPECT_EQ(stage->RunUntilChange(), 121);  // 240 counted down by 2, then one frame
        stage->Run();
        EXPECT_EQ(stage->m_nState, kStageClear);  // waits for decide
        stage->Run(kButtonDecide);
        EXPECT_EQ(Progress.m_ClearedFlags[4], 1);
        EXPECT_EQ(SceneMgr.m_nNextScene, kWorldMapScene);
        EXPECT_EQ(stage->m_nState, kStageFadeOut);
    }
}

// Decide skips the banner; the stage entry's ending then decides: 0 nothing
// more, 1 a new round, 2 the program closes. Each returns to the world map.
TEST_F(StageClearTest, DecideSkipsTheBannerAndTheEndingDecidesWhatFollows) {
    const struct {
        int ending;
        bool newRound, closes;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        StageEntry entry;
        entry.m_nEnding = c.ending;
        Progress.m_pStageEntryRef = &entry;
        Progress.m_nStageNumber = 3;
        Progress.m_ClearedFlags[2] = 1;
        const int round = Progress.m_nRound;
        auto stage = MakeStage();
        TakeWindowClosePost();  // the pictures are missing here: that close is not the clear's
        stage->Enter(kStageClear);
        stage->Run();
        stage->Run(kButtonDecide);
        EXPECT_EQ(stage->m_nSubStep, 2);
        EXPECT_FALSE(TakeWindowClosePost());
        stage->Run(kButtonDecide);
        EXPECT_EQ(stage->m_nState, kStageFadeOut);
        EXPECT_EQ(SceneMgr.m_nNextScene, kWorldMapScene);
        EXPECT_EQ(Progress.m_ClearedFlags[2], c.newRound ? 0 : 1);
        EXPECT_EQ(Progress.m_nRound != round, c.newRound);
        EXPECT_EQ(TakeWindowClosePost(), c.closes);
        Progress.m_pStageEntryRef = nullptr;
    }
}

// The clear banner shows for 2 s (120 frames at 60 a second), the game-over
// banner for 1 2/3 s (100 frames): at any rate the frames that cover that
// time, rounded up, then the frame that ends the count-down.
TEST_F(StageClearTest, BannersTakeTheSameWallTimeAtAnyRate) {
    const struct {
        int rate, clearFrames, gameOverFrames;
    } cases[] = {
        {50, 100, 84},   {60, 120, 100},  {90, 180, 150},
        {120, 240, 200}, {144, 288, 240}, {240, 480, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        SceneMgr.SetFrameRate(c.rate);
        for (const int state : {kStageClear, kStageGameOver}) {
            auto stage = MakeStage();
            stage->Enter(state);
            stage->Run();
            ASSERT_EQ(stage->m_nSubStep, 1);
            EXPECT_EQ(stage->RunUntilChange(),
                      (state == kStageClear ? c.clearFrames : c.gameOverFrames) + 1);
            EXPECT_EQ(stage->m_nSubStep, 2);
        }
    }
    SceneMgr.SetFrameRate(60);
}

// After the game-over banner, decide closes the program; until then it waits.
TEST_F(StageClearTest, GameOverClosesTheProgramOnDecide) {
    auto stage = MakeStage();
    TakeWindowClosePost();  // the pictures are missing here: that close is not the game over's
    stage->Enter(kStageGameOver);
    stage->Run();
    stage->Run(kButtonDecide);  // skips the banner
    ASSERT_EQ(stage->m_nSubStep, 2);
    for (int frame = 0; frame < 5; ++frame) stage->Run();
    EXPECT_FALSE(TakeWindowClosePost());
    stage->Run(kButtonDecide);
    EXPECT_TRUE(TakeWindowClosePost());
    EXPECT_EQ(stage->m_nState, kStageGameOver);
}

}  // namespace
