#include <algorithm>
#include <functional>
#include <vector>

#include "stage_event_fixture.h"

namespace {

using StageEventTriggers = StageEventFixture;

// The timings of the events that ran, in the order they ran, for events whose
// one action adds 1 to variable 100 + their timing: the frame the event
// thread presents after that action notes the variable newly set.
struct RunOrder {
    static inline std::vector<int> timings;

    static void Start() {
        timings.clear();
        g_FrameServices.PresentFrame = &Present;
    }
    static void Present(int frameRate) {
        for (int timing = 0; timing <= kTimingStageStart; ++timing)
            if (Progress.m_Variables.at(static_cast<size_t>(100 + timing)) != 0 &&
                std::find(timings.begin(), timings.end(), timing) == timings.end())
                timings.push_back(timing);
        EventScript::Present(frameRate);
    }
};

// Every row fills a fresh page and is judged against the same state: stage turn 2, event variable
// 5, game variable 7 holding 3. A row varies one kind of condition and leaves the others at zero,
// so a wrong answer points at that condition.
TEST_F(StageEventTriggers, PageConditions) {
    struct Case {
        int turn;         // page's turn (stage turn is 2)
        // When this is 0 the event variable is not compared at all: the row with value 6 holds
        // although the variable is 5, while the same value with the flag set fails.
        int useEventVar;  // event variable 5
        int eventVarValue;
        // Comparison 0 asks for equality: with the variable at 5, the value 5 holds and 6 fails.
        // Comparison 4 fails on equal values.
        int eventVarCmp;
        // An index outside the variables makes the condition fail instead of being ignored, as the
        // rows with 300 and -1 show.
        int varIndex;  // game variable 7 holds 3
        int varValue;
        int varCmp;
        int firstClearOnly;
        // Matters only together with firstClearOnly: the first row has it set and still holds, the
        // last row has both set and fails.
        int clearedBefore;
        bool holds;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 1, true},   {2, 0, 0, 0, 0, 0, 0, 0, 0, true},
        {3, 0, 0, 0, 0, 0, 0, 0, 0, false},  {0, 1, 5, 0, 0, 0, 0, 0, 0, true},
        {0, 1, 6, 0, 0, 0, 0, 0, 0, false},  {0, 0, 6, 0, 0, 0, 0, 0, 0, true},
        {0, 1, 5, 4, 0, 0, 0, 0, 0, false},  {0, 0, 0, 0, 7, 3, 0, 0, 0, true},
        {0, 0, 0, 0, 7, 5, 5, 0, 0, true},   {0, 0, 0, 0, 7, 3, 1, 0, 0, false},
        {0, 0, 0, 0, 7, 3, 6, 0, 0, false},  {0, 0, 0, 0, 300, 0, 0, 0, 0, false},
        {0, 0, 0, 0, -1, 0, 0, 0, 0, false}, {0, 0, 0, 0, 0, 0, 0, 1, 0, true},
        {0, 0, 0, 0, 0, 0, 0, 1, 1, false},
    };
    stage_->m_nStageTurn = 2;
    Progress.m_Variables[7] = 3;
    MapEvent event;
    event.m_nEventVar = 5;
    for (const Case& c : cases) {
        EventPage page;
        page.m_nTurn = c.turn;
        page.m_bUseEventVar = c.useEventVar;
        page.m_nEventVarValue = c.eventVarValue;
        page.m_nEventVarCompare = c.eventVarCmp;
        page.m_nVarIndex = c.varIndex;
        page.m_nVarValue = c.varValue;
        page.m_nVarCompare = c.varCmp;
        page.m_bFirstClearOnly = c.firstClearOnly;
        // This condition reads the scene and not the page, so the flag has to be set before every
        // call.
        stage_->m_bClearedBefore = c.clearedBefore;
        EXPECT_EQ(stage_->PageConditionsHold(&page, &event), c.holds)
            << "turn " << c.turn << " var " << c.varIndex << " first " << c.firstClearOnly;
    }
}

// Checks both results of a presence condition: the truth value, and the list of matching units
// that is handed back. The acting unit passed in is the first enemy, and the event's holder is the
// second party member, which is what tells the different choices of who apart.
TEST_F(StageEventTriggers, PresenceConditions) {
    MapEvent event;
    event.m_nX = 2;
    event.m_nY = 1;
    event.m_pHolderRef = &Member(1);
    Enemy(1).m_bDeployed = 1;  // deployed, but its group's flag is 0
    UnitRecord* m0 = &Member(0);
    UnitRecord* m1 = &Member(1);
    UnitRecord* e0 = &Enemy(0);

    struct Case {
        // Range 1 looks at the whole map, 2 at the event's place, 3 at a position group. Who 0
        // takes both sides, 1 allies, 2 enemies, 3 the acting unit, 4 the leader, 5 the holder.
        // With exists at 1 the answer is turned round: range 2 with who 2 finds nobody, which
        // fails at 0 and holds at 1.
        int range, who, group, exists;
        bool holds;
        std::vector<UnitRecord*> matches;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, true, {&Member(2)}},  // no condition: the list is left alone
        {1, 0, 0, 0, true, {m0, m1, e0}}, {1, 1, 0, 0, true, {m0, m1}}, {1, 2, 0, 0, true, {e0}},
        {2, 0, 0, 0, true, {m1}},         {2, 2, 0, 0, false, {}},      {2, 2, 0, 1, true, {}},
        {3, 0, 1, 0, true, {m0, m1}},     {3, 0, 7, 0, false, {}},  // no such group
        {1, 3, 0, 0, true, {e0}},                                   // the acting unit passed in
        {2, 3, 0, 0, false, {}},          {1, 4, 0, 0, true, {m0}},     {1, 5, 0, 0, true, {m1}},
        {1, 6, 0, 0, false, {}},          {4, 0, 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        EventPage page;
        page.m_nPresenceRange = c.range;
        page.m_nPresenceWho = c.who;
        page.m_nPositionGroup = c.group;
        page.m_nPresenceExists = c.exists;
        // The list starts with a unit that no row with a condition matches. If it is still there
        // afterwards, the list was not replaced; even the failing rows expect it to be gone.
        CheckedVector<UnitRecord*> list = {&Member(2)};
        EXPECT_EQ(stage_->PresenceConditionHolds(e0, &event, &page, &list), c.holds)
            << "range " << c.range << " who " << c.who;
        // The order counts too: party members come in slot order, ahead of the enemy.
        EXPECT_EQ(std::vector<UnitRecord*>(list.begin(), list.end()), c.matches)
            << "range " << c.range << " who " << c.who;
        // Without a list the truth value is the same.
        EXPECT_EQ(stage_->PresenceConditionHolds(e0, &event, &page, nullptr), c.holds);
    }

    // The leader, if absent: holds once the leader is down, with no match.
    EventPage absent;
    absent.m_nPresenceRange = 1;
    absent.m_nPresenceWho = 4;
    absent.m_nPresenceExists = 1;
    CheckedVector<UnitRecord*> list;
    // The leader is still standing here, so asking for the leader's absence fails; setting the
    // down flag alone turns the answer.
    EXPECT_FALSE(stage_->PresenceConditionHolds(nullptr, &event, &absent, &list));
    Member(0).m_bDown = 1;
    EXPECT_TRUE(stage_->PresenceConditionHolds(nullptr, &event, &absent, &list));
    EXPECT_TRUE(list.empty());
}

// A search leaves its answer in m_pEvent and m_pPage. The run flags are set by hand here to play
// the part of a pass that has already run an event, which moves the search on to the next one.
TEST_F(StageEventTriggers, SearchTakesTheFirstPassingPageOfEachEventNotRun) {
    AddEvent(0, 0, kTimingTurnStart);
    AddEvent(0, 0, kTimingTurnStart);
    MapEvent& first = CurrentStage.m_Events[0];
    MapEvent& second = CurrentStage.m_Events[1];
    first.m_Pages.emplace_back();
    first.m_Pages[1].m_nTiming = kTimingTurnStart;
    first.m_Pages[0].m_nTurn = 9;  // fails: the second page is taken

    // Page 0 asks for turn 9 and fails, so page 1 of the same event is taken before the second
    // event is looked at.
    ASSERT_TRUE(stage_->FindNextEvent(nullptr, kTimingTurnStart));
    EXPECT_EQ(stage_->m_pEvent, &first);
    EXPECT_EQ(stage_->m_pPage, &first.m_Pages[1]);
    first.m_bRun = 1;
    ASSERT_TRUE(stage_->FindNextEvent(nullptr, kTimingTurnStart));
    EXPECT_EQ(stage_->m_pEvent, &second);
    second.m_bRun = 1;
    // With both events marked as run nothing is left, and the page pointer is cleared so that no
    // earlier answer remains in it.
    EXPECT_FALSE(stage_->FindNextEvent(nullptr, kTimingTurnStart));
    EXPECT_EQ(stage_->m_pPage, nullptr);
    second.m_bRun = 0;
    // The second event may run again, but no page has this timing, so the search still fails.
    EXPECT_FALSE(stage_->FindNextEvent(nullptr, kTimingTurnEnd));

    // Holder timings need the event to be carried by the unit (or a battle unit).
    second.m_Pages[0].m_nTiming = kTimingHolderActionEnd;
    EXPECT_FALSE(stage_->FindNextEvent(&Member(0), kTimingHolderActionEnd));
    Member(0).m_pHeldEvent = &second;
    EXPECT_TRUE(stage_->FindNextEvent(&Member(0), kTimingHolderActionEnd));
    second.m_Pages[0].m_nTiming = kTimingHolderBeforeBattle;
    // Carrying the event is not enough for a battle timing: the unit passed in holds it, yet the
    // search fails until one of the two battle units is a holder. The next search passes no unit
    // at all and succeeds through m_pBattleEnemy.
    EXPECT_FALSE(stage_->FindNextEvent(&Member(0), kTimingHolderBeforeBattle));
    stage_->m_pBattleAlly = &Member(1);
    stage_->m_pBattleEnemy = &Member(0);
    EXPECT_TRUE(stage_->FindNextEvent(nullptr, kTimingHolderBeforeBattle));
}

// In the first pass page 0 counts and sets variable 10 to 1, which would let page 1 hold, but the
// event is already marked as run. The second pass clears the marks; now page 0 fails on variable
// 10 and page 1 runs, so variable 1 stays at 1 and variable 2 becomes 1.
TEST_F(StageEventTriggers, APassRunsEachEventOnceAndAPageWithoutActionsCounts) {
    // Page 0 runs while variable 10 is 0 and sets it; page 1 needs it set.
    AddEvent(0, 0, kTimingTurnStart, {Count(1), Act(6, {10, 0, 1})});
    AddEvent(0, 0, kTimingTurnStart);  // no action
    MapEvent& first = CurrentStage.m_Events[0];
    first.m_Pages[0].m_nVarIndex = 10;
    first.m_Pages[0].m_nVarValue = 0;
    first.m_Pages.emplace_back();
    EventPage& later = first.m_Pages[1];
    later.m_nTiming = kTimingTurnStart;
    later.m_nVarIndex = 10;
    later.m_nVarValue = 1;
    later.m_Acts = {Count(2)};

    EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnStart), 0);
    EXPECT_EQ(Var(1), 1);
    EXPECT_EQ(Var(2), 0);  // made to pass by the first page, but the event has run
    EXPECT_EQ(CurrentStage.m_Events[1].m_bRun, 1);
    EXPECT_EQ(EventScript::presented, 2);  // two actions: one frame each

    EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnStart), 0);
    EXPECT_EQ(Var(1), 1);
    EXPECT_EQ(Var(2), 1);
}

TEST_F(StageEventTriggers, TriggerPointsRunTheirTimings) {
    // One event per timing; each adds 1 to variable 100 + its timing.
    for (int timing = 0; timing <= kTimingStageStart; ++timing)
        AddEvent(0, 0, timing, {Count(100 + timing)});
    auto& events = CurrentStage.m_Events;
    Member(0).m_pHeldEvent = &events[kTimingHolderActionEnd];

    struct Case {
        const char* name;
        std::function<bool(StageScene&)> run;
        std::vector<int> timings;  // in the order they run
    };
    EnemyRecord* enemy = &Enemy(0);
    const Case cases[] = {
        {"ally turn start", [](StageScene& s) { return s.RunTurnStartEvents(0); }, {0, 7}},
        {"enemy turn start", [](StageScene& s) { return s.RunTurnStartEvents(1); }, {4, 7}},
        {"other side start", [](StageScene& s) { return s.RunTurnStartEvents(2); }, {7}},
        {"ally turn end", [](StageScene& s) { return s.EndPhase(0); }, {1, 8}},
        {"enemy turn end", [](StageScene& s) { return s.EndPhase(1); }, {5, 8}},
        {"other side end", [](StageScene& s) { return s.EndPhase(2); }, {}},
        {"holder's action",
         [this](StageScene& s) { return s.EndUnitAction(&Member(0)); },
         {2, 9, 15}},
        {"enemy's action", [enemy](StageScene& s) { return s.EndUnitAction(enemy); }, {6, 9}},
    };
    for (const Case& c : cases) {
        std::fill(Progress.m_Variables.begin(), Progress.m_Variables.end(), 0);
        RunOrder::Start();
        EXPECT_FALSE(c.run(*stage_)) << c.name;
        EXPECT_EQ(RunOrder::timings, c.timings) << c.name;
    }
    EXPECT_EQ(stage_->m_nStageTurn, 2);  // the enemies' turn end counted one turn
    EXPECT_EQ(Member(0).m_bActed, 1);
    EXPECT_EQ(enemy->m_bActed, 1);

    // A holder timing for a unit without an event returns before clearing run flags.
    events[3].m_bRun = 1;
    EXPECT_EQ(stage_->RunEvents(&Member(1), kTimingHolderActionEnd), 0);
    EXPECT_EQ(events[3].m_bRun, 1);
    // Battle holder timings need a battle unit that carries an event.
    Progress.m_Variables[100 + kTimingHolderBeforeBattle] = 0;
    stage_->m_pBattleAlly = &Member(1);
    stage_->m_pBattleEnemy = enemy;
    EXPECT_EQ(stage_->RunEvents(&Member(1), kTimingHolderBeforeBattle), 0);
    EXPECT_EQ(Var(100 + kTimingHolderBeforeBattle), 0);
    Member(1).m_pHeldEvent = &events[kTimingHolderBeforeBattle];
    EXPECT_EQ(stage_->RunEvents(&Member(1), kTimingHolderBeforeBattle), 0);
    EXPECT_EQ(Var(100 + kTimingHolderBeforeBattle), 1);
}

TEST_F(StageEventTriggers, StatesRunTheirTriggerPoints) {
    // One event per timing that needs no holder; each adds 1 to variable
    // 100 + its timing. The acting ally carries the event of the holder
    // timings 15 and 16, the battle's enemy the one of 17 to 20.
    for (int timing = 0; timing <= kTimingStageStart; ++timing)
        if (timing < kTimingHolderActionEnd || timing > kTimingHolderAllyFell)
            AddEvent(0, 0, timing, {Count(100 + timing)});
    MapEvent& allyHeld = AddEvent(0, 0, kTimingHolderActionEnd, {Count(100 + 15)});
    allyHeld.m_Pages.resize(2);
    allyHeld.m_Pages[1].m_nTiming = kTimingHolderSpecialCommand;
    allyHeld.m_Pages[1].m_Acts = {Count(100 + 16)};
    AddEvent(0, 0, kTimingHolderBeforeBattle);
    MapEvent& enemyHeld = CurrentStage.m_Events.back();
    enemyHeld.m_Pages.resize(4);
    for (int i = 0; i < 4; ++i) {
        enemyHeld.m_Pages[static_cast<size_t>(i)].m_nTiming = kTimingHolderBeforeBattle + i;
        enemyHeld.m_Pages[static_cast<size_t>(i)].m_Acts = {Count(100 + 17 + i)};
    }
    MapEvent* const allyEvent = &CurrentStage.m_Events[CurrentStage.m_Events.size() - 2];
    MapEvent* const enemyEvent = &CurrentStage.m_Events.back();

    struct Case {
        const char* name;
        int state;
        int prevScene;
        int battleAlly;            // party slot; slot 0 is the leader
        int down;                  // 0 nobody, 1 the enemy, 2 the ally
        std::vector<int> timings;  // in the order they run
    };
    const Case cases[] = {
        {"stage start", kStageFadeIn, kWorldMapScene, 0, 0, {21}},
        {"special command", kStageAfterSpecialCommand, kBattleScene, 0, 0, {3, 16}},
        {"before battle", kStageBeforeBattle, kBattleScene, 0, 0, {10, 17}},
        {"after battle", kStageFadeIn, kBattleScene, 1, 0, {11, 18}},
        {"after battle, enemy fell", kStageFadeIn, kBattleScene, 1, 1, {11, 18, 12, 19}},
        {"after battle, ally fell", kStageFadeIn, kBattleScene, 1, 2, {11, 18, 13, 20}},
        {"after battle, leader fell", kStageFadeIn, kBattleScene, 0, 2, {11, 18, 14, 13, 20}},
    };
    for (const Case& c : cases) {
        std::fill(Progress.m_Variables.begin(), Progress.m_Variables.end(), 0);
        FriendRecord& ally = Member(c.battleAlly);
        EnemyRecord& enemy = Enemy(0);
        Member(0).m_pHeldEvent = allyEvent;
        enemy.m_pHeldEvent = enemyEvent;
        ally.m_bDown = c.down == 2 ? 1 : 0;
        enemy.m_bDown = c.down == 1 ? 1 : 0;
        stage_->m_bAllyPhase = 1;
        stage_->m_pActingUnit = &Member(0);
        stage_->m_pBattleAlly = &ally;
        stage_->m_pBattleEnemy = &enemy;
        SceneMgr.m_nPrevScene = c.prevScene;
        stage_->Enter(c.state);
        RunOrder::Start();
        EXPECT_GT(stage_->RunUntilChange(100), 0) << c.name;
        EXPECT_EQ(RunOrder::timings, c.timings) << c.name;
        ally.m_bDown = 0;
        enemy.m_bDown = 0;
    }
}

// Action 16 clears the stage and action 17 ends the game. Either cuts the page short, and the
// trigger point reports true so that its caller stops: the shared turn-end timing does not run and
// the turn is not counted.
TEST_F(StageEventTriggers, AnEventEndingTheStageStopsTheTriggerPoint) {
    AddEvent(0, 0, kTimingEnemyTurnEnd, {Count(1), Act(16, {}), Count(2)});
    AddEvent(0, 0, kTimingTurnEnd, {Count(3)});
    EXPECT_TRUE(stage_->EndPhase(1));
    EXPECT_EQ(stage_->m_nState, kStageClear);
    EXPECT_EQ(stage_->m_nSubStep, 0);
    EXPECT_EQ(stage_->m_nEventResult, kEventStageClear);
    EXPECT_EQ(Var(1), 1);
    EXPECT_EQ(Var(2), 0);  // the rest of the page does not run
    EXPECT_EQ(Var(3), 0);  // nor the later timing
    EXPECT_EQ(stage_->m_nStageTurn, 1);
    EXPECT_EQ(EventScript::presented, 1);  // the last action presents nothing

    CurrentStage.m_Events.clear();
    AddEvent(0, 0, kTimingTurnStart, {Act(17, {})});
    // The first half left its result in the scene, so it is put back before the next pass.
    stage_->m_nEventResult = kEventNothing;
    EXPECT_EQ(stage_->RunEvents(nullptr, kTimingTurnStart), kEventGameOver);
    EXPECT_EQ(stage_->m_nState, kStageGameOver);
}

// The second event asks for the acting unit to stand on its cell. Member 1 does and gets its
// label; member 0 does not and falls through to the third event. The first event has a label too,
// but its timing keeps it out.
TEST_F(StageEventTriggers, SpecialCommandLabel) {
    AddEvent(0, 0, kTimingTurnStart);
    AddEvent(2, 1, kTimingSpecialCommand);
    AddEvent(0, 0, kTimingHolderSpecialCommand);
    auto& events = CurrentStage.m_Events;
    events[0].m_Pages[0].m_strLabel = "wrong timing";
    EventPage& onCell = events[1].m_Pages[0];
    onCell.m_strLabel = "talk";
    onCell.m_nPresenceRange = 2;
    onCell.m_nPresenceWho = 3;
    // No holder rule here: anyone gets the second label.
    events[2].m_Pages[0].m_strLabel =
        std::string(20, 'a') + "\x82\xa0" + std::string(9, 'b') + "\x82\xa0";  // 33 bytes

    std::string caption;
    ASSERT_TRUE(stage_->SpecialCommandName(&Member(1), caption));
    EXPECT_EQ(caption, "talk");
    ASSERT_TRUE(stage_->SpecialCommandName(&Member(0), caption));
    // Cut to 31 bytes without splitting the last double-byte character.
    EXPECT_EQ(caption, std::string(20, 'a') + "\x82\xa0" + std::string(9, 'b'));
    // The stage is not at turn 5, so the last label that member 0 could get drops out and the call
    // reports that there is none.
    events[2].m_Pages[0].m_nTurn = 5;
    EXPECT_FALSE(stage_->SpecialCommandName(&Member(0), caption));
}

// Pages are tried in order and the first whose conditions hold is returned. When none holds, or
// when there is no event, the result is null.
TEST_F(StageEventTriggers, FirstActivePageGivesTheIcon) {
    AddEvent(0, 0, kTimingTurnStart);
    MapEvent& event = CurrentStage.m_Events[0];
    event.m_Pages[0].m_nTurn = 4;
    event.m_Pages.emplace_back();
    EXPECT_EQ(stage_->FirstActivePage(&event), &event.m_Pages[1]);
    event.m_Pages[1].m_nTurn = 4;
    EXPECT_EQ(stage_->FirstActivePage(&event), nullptr);
    EXPECT_EQ(stage_->FirstActivePage(nullptr), nullptr);
}

}  // namespace
