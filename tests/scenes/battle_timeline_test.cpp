#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "data/system_record.h"

namespace {

using BattleTimelineTest = BattleTest;
using Turns = std::vector<std::pair<int, int>>;  // {turn, acted}

// Flattens a timeline into pairs, so that one comparison covers the turns, their order and the
// acted marks together.
Turns TurnsOf(const BattleUnit& unit) {
    Turns turns;
    for (const TimelineEntry& entry : unit.m_Timeline)
        turns.emplace_back(entry.nTurn, entry.bActed);
    return turns;
}

TEST_F(BattleTimelineTest, GaugeShareFromBothSpeeds) {
    const struct {
        int speed, other, offset, attackerRate, defenderRate;
        bool starter;
        int share;
    } cases[] = {
        {10, 10, 0, 100, 100, true, 100},  // equal speeds
        {30, 10, 0, 100, 100, true, 150},  // 30 / 40 of 200
        {10, 30, 0, 100, 100, false, 50},
        {0, 10, 0, 100, 100, true, 0},  // no speed against a positive one
        {10, 0, 0, 100, 100, true, 200},
        {0, 0, 0, 100, 100, true, 100},    // both 0
        {1, 5, 0, 50, 100, true, 0},       // 1 x 50 % rounds to 0
        {10, 10, 5, 200, 100, true, 133},  // 30 against 15
        {10, 10, 5, 200, 100, false, 66},  // 15 against 30
        {-20, 10, 0, 100, 100, true, 0},
        // An offset near the int limit: one speed plus the offset passes INT_MAX,
        // the other does not; summed wide both stay positive and equal.
        {20, 10, INT_MAX - 15, 1, 1, true, 100},
        {10, 20, INT_MAX - 15, 1, 1, true, 100},
    };
    for (const auto& c : cases) {
        SystemData.m_nSpeedOffset = c.offset;
        SystemData.m_nAttackerSpeedRate = c.attackerRate;
        SystemData.m_nDefenderSpeedRate = c.defenderRate;
        BattleUnit unit;
        unit.m_bStarter = c.starter ? 1 : 0;
        unit.ValueRef(8) = c.speed;
        EXPECT_EQ(unit.GaugeStep(c.other), c.share) << c.speed << " vs " << c.other;
    }
}

TEST_F(BattleTimelineTest, EqualSpeedsActEveryTenthTurnAndTheDefenderTakesAFreeTurn) {
    Begin();
    // At equal speeds the step is 100 a turn. A starts full and acts on turns 0, 10 and 20; B
    // fills from 0 and is also full on turn 10, but A takes that turn, so B is moved to 11.
    EXPECT_EQ(TurnsOf(scene_->m_UnitA), (Turns{{0, 0}, {10, 0}, {20, 0}}));
    EXPECT_EQ(TurnsOf(scene_->m_UnitB), (Turns{{11, 0}, {21, 0}}));

    // The attacker acts on turn 0, then the turns run until turn 10.
    EXPECT_EQ(scene_->AdvanceTurn(), 1);
    EXPECT_EQ(scene_->m_bSideAActs, 1);
    EXPECT_EQ(scene_->m_UnitA.m_nGauge, 0);
    EXPECT_EQ(scene_->m_UnitA.m_bHasActed, 1);
    // The rebuild keeps the entry already acted on turn 0 and forecasts afresh only what follows
    // it.
    scene_->BuildTimeline(0);
    EXPECT_EQ(TurnsOf(scene_->m_UnitA), (Turns{{0, 1}, {10, 0}, {20, 0}}));
    int result = 0;
    // One call moves one turn here, so ten calls reach turn 10. The bound of 20 ends the loop even
    // if nobody ever acts.
    for (int i = 0; i < 20 && result == 0; ++i) result = scene_->AdvanceTurn();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(scene_->m_nCurrentTurn, 10);
    // Both gauges are full: the defender waits until the turn has moved on.
    EXPECT_EQ(scene_->m_UnitB.m_nGauge, 1000);
    EXPECT_EQ(scene_->AdvanceTurn(), 2);
    EXPECT_EQ(scene_->m_nCurrentTurn, 11);
    EXPECT_EQ(scene_->m_bSideAActs, 0);
}

// Unequal speeds: the faster unit gains 150 a turn and keeps what passes
// 1000, the slower gains 50. The timeline drawn at the start is the order in
// which the turns then play out.
TEST_F(BattleTimelineTest, UnequalSpeedsShareTheTurnsAsTheTimelineShows) {
    SystemData.m_nSpeedOffset = 0;
    SystemData.m_nAttackerSpeedRate = 100;
    SystemData.m_nDefenderSpeedRate = 100;
    const struct {
        int speedA, speedB;
        Turns a, b;  // the turns of each unit, as planned and as played
    } cases[] = {
        // The attacker faster: 1000, then 1050 on turn 7 (50 kept), 1100 on 14, 1000 on 20.
        {30, 10, {{0, 0}, {7, 0}, {14, 0}, {20, 0}}, {{21, 0}}},
        // The defender faster; its third turn is taken by the attacker and moves on by one.
        {10, 30, {{0, 0}, {20, 0}}, {{7, 0}, {14, 0}, {21, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speedA << " against " << c.speedB);
        ally_.m_Stats[8].m_nValue = c.speedA;
        enemy_.m_Stats[8].m_nValue = c.speedB;
        Begin();
        EXPECT_EQ(TurnsOf(scene_->m_UnitA), c.a);
        EXPECT_EQ(TurnsOf(scene_->m_UnitB), c.b);
        Turns playedA, playedB;
        for (int step = 0; step < 100; ++step) {
            const int result = scene_->AdvanceTurn();
            if (result == 3) break;
            if (result == 0) continue;
            (result == 1 ? playedA : playedB).emplace_back(scene_->m_nCurrentTurn, 0);
            scene_->BuildTimeline(0);
        }
        EXPECT_EQ(playedA, c.a);
        EXPECT_EQ(playedB, c.b);
    }
}

TEST_F(BattleTimelineTest, AFullGaugeGivesSeveralActionsInOneTurn) {
    // Enough for two actions at 1000 apiece on turn 0. The 500 left over needs five steps of 100,
    // hence the third action on turn 5.
    SystemData.m_nAttackerGauge = 2500;
    Begin();
    EXPECT_EQ(TurnsOf(scene_->m_UnitA).size(), 5u);  // 0, 0, 5, 15, 25
    EXPECT_EQ(TurnsOf(scene_->m_UnitA)[0], (std::pair<int, int>{0, 0}));
    EXPECT_EQ(TurnsOf(scene_->m_UnitA)[1], (std::pair<int, int>{0, 0}));
    EXPECT_EQ(TurnsOf(scene_->m_UnitA)[2], (std::pair<int, int>{5, 0}));
    EXPECT_EQ(scene_->AdvanceTurn(), 1);
    EXPECT_EQ(scene_->AdvanceTurn(), 1);
    EXPECT_EQ(scene_->m_UnitA.m_nGauge, 500);
    // Both actions were taken without the turn moving on.
    EXPECT_EQ(scene_->m_nCurrentTurn, 0);
}

TEST_F(BattleTimelineTest, DefenderWaitsUntilTheAttackerHasActed) {
    // With this switch B gains nothing before A's first action. A needs ten steps from 0; B then
    // goes from 500 to 1000 in turns 11 to 15.
    SystemData.m_bDefenderWaits = 1;
    SystemData.m_nAttackerGauge = 0;
    SystemData.m_nDefenderGauge = 500;
    Begin();
    // Attacker first at turn 10; the defender only gains from turn 11 on.
    EXPECT_EQ(TurnsOf(scene_->m_UnitA), (Turns{{10, 0}, {20, 0}}));
    EXPECT_EQ(TurnsOf(scene_->m_UnitB), (Turns{{15, 0}, {25, 0}}));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(scene_->AdvanceTurn(), 0);
    EXPECT_EQ(scene_->m_UnitB.m_nGauge, 500);
    EXPECT_EQ(scene_->AdvanceTurn(), 1);
    // Turn 11 is the first on which B gains, which takes it from 500 to 600.
    EXPECT_EQ(scene_->AdvanceTurn(), 0);
    EXPECT_EQ(scene_->m_UnitB.m_nGauge, 600);
}

TEST_F(BattleTimelineTest, ANewBattleForgetsWhoActedLastInThePreviousOne) {
    // The first battle ends right after the attacker's action.
    Begin();
    EXPECT_EQ(scene_->AdvanceTurn(), 1);
    // In the next one the defender is due on turn 0 and acts on it.
    SystemData.m_nAttackerGauge = 0;
    // A defender waits when the attacker has just acted on the same turn. A mark left over from
    // the first battle would therefore push this action from turn 0 to turn 1.
    SystemData.m_nDefenderGauge = 1000;
    Begin();
    EXPECT_EQ(TurnsOf(scene_->m_UnitB).front(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(scene_->AdvanceTurn(), 2);
    EXPECT_EQ(scene_->m_nCurrentTurn, 0);
    // The acted mark is set by AdvanceTurn() itself; no rebuild is needed to see it.
    EXPECT_EQ(TurnsOf(scene_->m_UnitB).front(), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(scene_->m_UnitB.m_bHasActed, 1);
}

TEST_F(BattleTimelineTest, TurnLimitEndsTheBattle) {
    // Three steps of 100 fill no gauge, so the forecast is empty and the limit is reached before
    // anyone acts. Once there, further calls keep returning 3.
    SystemData.m_nBattleTurns = 3;
    SystemData.m_nAttackerGauge = 0;
    Begin();
    EXPECT_TRUE(scene_->m_UnitA.m_Timeline.empty());
    EXPECT_EQ(scene_->AdvanceTurn(), 0);
    EXPECT_EQ(scene_->AdvanceTurn(), 0);
    EXPECT_EQ(scene_->AdvanceTurn(), 3);
    EXPECT_EQ(scene_->m_nCurrentTurn, 3);
    EXPECT_EQ(scene_->AdvanceTurn(), 3);
}

TEST_F(BattleTimelineTest, TimeEffectTurnsBackToAnEarlierAction) {
    const int rewind = AddSkill(kSkillTime, 2, -1, 100, 0);
    Begin();
    EXPECT_EQ(scene_->AdvanceTurn(), 1);  // A acts on turn 0
    int result = 0;
    for (int i = 0; i < 20 && result == 0; ++i) result = scene_->AdvanceTurn();
    EXPECT_EQ(scene_->m_nCurrentTurn, 10);  // and again on turn 10
    // ExecuteAction() works for the unit in m_pActor, so the actor and its chosen skill are both
    // set before the call.
    scene_->m_pActor = &scene_->m_UnitA;
    Choose(true, kActionSkill, rewind);
    scene_->ExecuteAction();
    // Back to turn 0: the acted entries from there on are gone, A acts again;
    // B keeps the full gauge it had reached and takes the next free turn.
    EXPECT_EQ(scene_->m_nCurrentTurn, 0);
    EXPECT_EQ(scene_->m_UnitA.m_nGauge, 1000);
    EXPECT_EQ(TurnsOf(scene_->m_UnitA), (Turns{{0, 0}, {10, 0}, {20, 0}}));
    // B's gauge filled by turn 10 and stays full through the rewind. Turn 0 belongs to A, so B's
    // first action falls on turn 1.
    EXPECT_EQ(TurnsOf(scene_->m_UnitB), (Turns{{1, 0}, {11, 0}, {21, 0}}));

    // A shift with no acted entry in the current turn changes nothing.
    scene_->m_nCurrentTurn = 5;
    // The shift starts from an acted entry of the current turn. Turn 5 has none, so there is
    // nothing to count from.
    scene_->ShiftTimeline(2, scene_->m_UnitA);
    EXPECT_EQ(scene_->m_nCurrentTurn, 5);
}

TEST_F(BattleTimelineTest, TimeEffectForwardSkipsToALaterActionOrTheEnd) {
    Begin();
    BattleUnit& a = scene_->m_UnitA;
    // From the acted entry on turn 4, one step forward lands on the pending entry on turn 8.
    a.m_Timeline = {TimelineEntry(0, 1), TimelineEntry(4, 1), TimelineEntry(8, 0)};
    scene_->m_nCurrentTurn = 4;
    scene_->ShiftTimeline(1, a);
    EXPECT_EQ(scene_->m_nCurrentTurn, 8);
    a.m_Timeline = {TimelineEntry(0, 1), TimelineEntry(4, 1)};
    scene_->m_nCurrentTurn = 4;
    // Five steps run past the last entry, and the turn goes to the limit instead.
    scene_->ShiftTimeline(5, a);
    EXPECT_EQ(scene_->m_nCurrentTurn, scene_->m_nTurnLimit);
    a.m_Timeline = {TimelineEntry(0, 1), TimelineEntry(4, 1)};
    scene_->m_nCurrentTurn = 4;
    // Five steps back run past the first entry and stop at it. The acted entries from turn 0 on
    // are removed, which leaves this timeline empty.
    scene_->ShiftTimeline(-5, a);
    EXPECT_EQ(scene_->m_nCurrentTurn, 0);
    EXPECT_TRUE(a.m_Timeline.empty());
}

TEST_F(BattleTimelineTest, PruneKeepsHistoryAndDropsTheCurrentActionOnRequest) {
    Begin();
    BattleUnit& a = scene_->m_UnitA;
    // Turn 3 holds two acted entries and a pending one, which shows that pruning goes by the acted
    // mark as well as by the turn.
    a.m_Timeline = {TimelineEntry(0, 1), TimelineEntry(3, 1), TimelineEntry(3, 1),
                    TimelineEntry(3, 0), TimelineEntry(9, 0)};
    scene_->m_nCurrentTurn = 3;
    scene_->PruneTimeline(a, 0);
    EXPECT_EQ(TurnsOf(a), (Turns{{0, 1}, {3, 1}, {3, 1}}));
    // With 1, a single acted entry of the current turn goes too; the other one on turn 3 stays as
    // history.
    scene_->PruneTimeline(a, 1);
    EXPECT_EQ(TurnsOf(a), (Turns{{0, 1}, {3, 1}}));
}

TEST_F(BattleTimelineTest, ActionFlagsResetWhenAnActionBegins) {
    Begin();
    BattleUnit& a = scene_->m_UnitA;
    a.m_bQuickUsed = 1;
    a.m_nDamageCut = 9;
    scene_->m_Messages.push_back("x");
    scene_->m_nMessage = 1;
    scene_->ResetActionFlags(a);
    // The second call shows what differs between the fields: flags and messages are cleared again,
    // while m_nActions counts up by one per call.
    scene_->ResetActionFlags(a);
    EXPECT_EQ(a.m_bQuickUsed, 0);
    EXPECT_EQ(a.m_nDamageCut, 0);
    EXPECT_TRUE(scene_->m_Messages.empty());
    EXPECT_EQ(scene_->m_nMessage, 0);
    EXPECT_EQ(a.m_nActions, 2);
}

}  // namespace
