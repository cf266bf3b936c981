#include "stage_fixture.h"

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

TEST_F(StageClearTest, DecideSkipsTheBannerAndAnEndingStartsTheNextRound) {
    StageEntry entry;
    entry.m_nEnding = 1;
    Progress.m_pStageEntryRef = &entry;
    Progress.m_nStageNumber = 3;
    Progress.m_ClearedFlags[2] = 1;
    const int round = Progress.m_nRound;
    auto stage = MakeStage();
    stage->Enter(kStageClear);
    stage->Run();
    stage->Run(kButtonDecide);
    EXPECT_EQ(stage->m_nSubStep, 2);
    stage->Run(kButtonDecide);
    EXPECT_EQ(stage->m_nState, kStageFadeOut);
    EXPECT_EQ(Progress.m_ClearedFlags[2], 0);  // the next round starts afresh
    EXPECT_NE(Progress.m_nRound, round);
}

TEST_F(StageClearTest, GameOverBannerTakesTheSameWallTimeAtAnyRate) {
    for (int rate : {60, 120}) {
        SceneMgr.SetFrameRate(rate);
        auto stage = MakeStage();
        stage->Enter(kStageGameOver);
        stage->Run();
        EXPECT_EQ(stage->RunUntilChange(), 100 * rate / 60 + 1);
        EXPECT_EQ(stage->m_nSubStep, 2);
    }
}

}  // namespace
