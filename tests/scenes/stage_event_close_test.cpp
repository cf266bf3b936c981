// The event thread at shut-down: a quit given before the game thread starts a
// page reaches the thread that runs it.
#include "stage_event_fixture.h"

namespace {

class StageEventClose : public StageEventFixture {
protected:
    void TearDown() override {
        thEvent.ForgetExitForGood();
        StageEventFixture::TearDown();
    }
};

TEST_F(StageEventClose, APassStartedAfterTheQuitRunsNoPage) {
    AddEvent(0, 0, kTimingTurnStart, {Count(1)});
    AddEvent(1, 0, kTimingTurnStart, {Count(2)});
    // The close found no event thread: the quit waits for the next one.
    thEvent.ExitForGood();
    EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnStart), 0);
    EXPECT_EQ(stage_->m_bEventQuit, 1);
    EXPECT_EQ(Var(1), 0);
    EXPECT_EQ(Var(2), 0);
    EXPECT_EQ(EventScript::polled, 0u);
    EXPECT_EQ(EventScript::presented, 0);
    EXPECT_EQ(CurrentStage.m_Events[0].m_bRun, 0);
    EXPECT_EQ(CurrentStage.m_Events[1].m_bRun, 0);
}

}  // namespace
