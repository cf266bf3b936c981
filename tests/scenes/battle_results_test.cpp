/*
 * Checks what a finished battle leaves behind: result lines, recovery, experience, level-ups, the
 * written-back records and the falling damage digits. Some tests call Start, put the units into an
 * end state by hand and ask only for the results or the write-back. Others run whole battles
 * through Update, where the scene takes its link from g_BattleStage instead of a Begin call. Both
 * ways end in PartyRoster[0] and enemy_, which the link points to, so a test that fights more than
 * once must restore them between battles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_fixture.h"
#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/system_record.h"
#include "foundation/sjis_literal.h"
#include "media/input/input_state.h"
#include "media/ui/cursor_stack.h"
#include "scenes/framework/scene_manager.h"

namespace {

// Adds a party member, a stage link and the two ways of running a battle to the base fixture.
// Tests change the roster entry, not ally_, because ally_ is only copied from here on.
class BattleResultsTest : public BattleTest {
protected:
    // The ally in party slot 0, growing 5 HP and 1 attack per level.
    void SetUp() override {
        BattleTest::SetUp();
        FriendRecord& member = PartyRoster[0];
        member = ally_;
        // Growth counts in hundredths of a point, so 500 is 5 HP a level. Every stat is zeroed
        // first to keep the level-up text predictable.
        for (CheckedVector<int32_t>& growth : member.m_Growth) growth.assign(10, 0);
        member.m_Growth[kStatHp].assign(10, 500);
        member.m_Growth[2].assign(10, 100);
        for (int stat = 0; stat < kStatCount; ++stat) member.m_nEnd[stat] = 50;
        link_.pAlly = &member;
        link_.pEnemy = &enemy_;
        link_.bAllyPhase = 1;
        link_.nExpPercent = 100;
        link_.nReplayExpPercent = 50;
        // Stands in for the stage's grid and records which units the battle asks to take off it.
        link_.RemoveUnitFromGrid = [this](UnitRecord& unit) { removed_.push_back(&unit); };
        // A copy: later changes to link_ reach a scene through Start, not through RunToTheStage.
        g_BattleStage = link_;
    }
    void Start() {
        scene_ = std::make_unique<BattleScene>();
        scene_->Begin(link_);
    }
    // Runs the battle frame by frame, decide pressed every other frame, until
    // it has faded out to the stage; returns the states it went through.
    std::vector<int> RunToTheStage() {
        scene_ = std::make_unique<BattleScene>();
        SceneMgr.m_nNextScene = 0;
        SceneMgr.m_bKeepScenes = 1;
        InputState& input = InputStates.CheckedVectorAt(0);
        std::vector<int> states;
        // The frame limit turns a battle that hangs into a list not ending in -1, instead of an
        // endless loop. A state is listed only when it changes.
        for (int frame = 0; frame < 2000 && (states.empty() || states.back() != -1); ++frame) {
            input = InputState();
            input.wButton = frame % 2 == 0 ? 1 : 0;
            scene_->Update();
            if (states.empty() || scene_->m_nState != states.back())
                states.push_back(scene_->m_nState);
        }
        // Input is shared by all scenes, so the last press must not stay behind for the next test.
        input = InputState();
        return states;
    }
    // ComputeResults does more than write text: it also recovers the units and gives experience to
    // the party record. Each test therefore calls this once per battle.
    std::vector<std::string> Lines() {
        scene_->m_ResultLines.clear();
        scene_->ComputeResults(scene_->m_ResultLines);
        return {scene_->m_ResultLines.begin(), scene_->m_ResultLines.end()};
    }

    BattleStageLink link_;
    std::vector<UnitRecord*> removed_;
};

TEST_F(BattleResultsTest, TurnLimitRecoversBothAndGivesExperienceWithoutBonus) {
    ItemTable[1].m_nModifier[kStatHp] = 5;  // the weapon heals 5 HP
    ItemTable[1].m_bPercent = 0;
    LandTable[1].m_bPercent = 1;
    LandTable[1].m_nModifier[kStatSp] = 10;  // the land 10 % of SP
    PartyRoster[0].m_Equip[0] = ItemSlot(1, 1);
    enemy_.m_Equip[0] = ItemSlot(1, 1);
    link_.nLand = 1;
    Start();
    // Weapon and land recover separately: HP 50 + 5, SP 5 + 10 % of 20. The enemy would reach 103
    // and stops at 100.
    scene_->m_UnitA.ValueRef(kStatHp) = 50;
    scene_->m_UnitA.ValueRef(kStatSp) = 5;
    scene_->m_UnitB.ValueRef(kStatHp) = 98;
    EXPECT_EQ(Lines(), (std::vector<std::string>{SjisLiteral("EXを50かくとく！")}));
    EXPECT_EQ(scene_->m_UnitA.Value(kStatHp), 55);
    EXPECT_EQ(scene_->m_UnitA.Value(kStatSp), 7);
    EXPECT_EQ(scene_->m_UnitB.Value(kStatHp), 100);  // never above the maximum
    EXPECT_EQ(PartyRoster[0].m_nExp, 50);
}

TEST_F(BattleResultsTest, FallenAllyGetsOneLineAndNoExperience) {
    Start();
    // A fatal blow sets the down mark to 1, and by the end of a battle it is 2, the value results
    // and write-back are tested with.
    scene_->m_UnitA.m_nDown = 2;
    scene_->m_UnitA.ValueRef(kStatHp) = 0;
    scene_->m_UnitB.ValueRef(kStatHp) = 40;
    EXPECT_EQ(Lines(), (std::vector<std::string>{SjisLiteral("Aはしんだ…")}));
    EXPECT_EQ(PartyRoster[0].m_nExp, 0);
    EXPECT_EQ(scene_->m_UnitA.Value(kStatHp), 0);  // no recovery for the fallen
}

TEST_F(BattleResultsTest, DefeatedEnemyGivesBonusAndLevelUpLine) {
    link_.bClearedBefore = 1;  // the replay percent, 50
    SystemData.m_nExpBase = 200;
    Progress.m_nScoutPoints = 999;
    Start();
    scene_->m_UnitB.m_nDown = 2;
    scene_->m_UnitA.ValueRef(kStatHp) = 1;
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], SjisLiteral("Bをたおした！"));
    EXPECT_EQ(lines[1], SjisLiteral("EXを200かくとく！"));  // 200 x 2 at 50 %
    EXPECT_EQ(lines[2],
              SjisLiteral("AのLVが2あがった！\nHP   + 10  SP   + 0\nこうげき + 2  "
                          "まもり  + 0\nまりょく + 0  ていこう + 0\nわざ   + 0  はんのう + 0\n"
                          "はやさ  + 0\n"));
    // 200 experience is worth two levels of 100, so 1 becomes 3 and the growth of 5 HP and 1
    // attack counts twice.
    EXPECT_EQ(PartyRoster[0].m_nLevel, 3);
    EXPECT_EQ(Progress.m_nScoutPoints, 1000);       // bounded
    EXPECT_EQ(scene_->m_UnitA.Value(kStatHp), 11);  // 1 + the rise of 10
    // The panel drawn with the results pairs the raised HP with the new maximum.
    EXPECT_EQ(scene_->m_UnitA.Base(kStatHp), PartyRoster[0].m_Stats[kStatHp].m_nBase);
    EXPECT_EQ(scene_->m_UnitA.Base(kStatSp), PartyRoster[0].m_Stats[kStatSp].m_nBase);
}

TEST_F(BattleResultsTest, UnitAtMaxLevelGainsNothing) {
    PartyRoster[0].m_nLevel = 10;
    Start();
    scene_->m_UnitB.m_nDown = 2;
    const std::vector<std::string> lines = Lines();
    // The line for the defeated enemy and the one for experience; even the bonus gives 0, and no
    // level-up line follows.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], SjisLiteral("EXを0かくとく！"));
    EXPECT_EQ(PartyRoster[0].m_nExp, 0);
}

TEST_F(BattleResultsTest, FallenAllyLeavesThePartyUnlessFallenReturn) {
    for (int fallenReturn : {1, 0}) {
        SystemData.m_bFallenReturn = fallenReturn;
        // The write-back can empty this entry, so each round starts from a new copy. Its address
        // stays the same, which keeps link_.pAlly valid.
        PartyRoster[0] = ally_;
        PartyRoster[0].m_bLeader = 1;
        Progress.m_FallenList.clear();
        removed_.clear();
        Start();
        scene_->m_UnitA.m_nDown = 2;
        scene_->m_UnitA.ValueRef(kStatHp) = 0;
        scene_->m_UnitA.ValueRef(kStatSp) = 3;
        scene_->m_UnitA.WriteBack();
        scene_->m_UnitB.WriteBack();
        EXPECT_EQ(PartyRoster[0].m_bDown, 2);
        EXPECT_EQ(PartyRoster[0].m_Stats[kStatSp].m_nValue, 3);
        // Class 0 marks the party slot as empty. The member goes to the fallen list without the
        // leader mark, while the old entry still holds the down mark and SP just written.
        EXPECT_EQ(PartyRoster[0].m_nClass, fallenReturn ? 1 : 0);
        ASSERT_EQ(Progress.m_FallenList.size(), fallenReturn ? 0u : 1u);
        if (!fallenReturn) {
            EXPECT_EQ(Progress.m_FallenList[0].m_bLeader, 0);
        }
        // The fallen unit leaves the grid under either setting; the enemy, still standing, is not
        // reported.
        EXPECT_EQ(removed_, (std::vector<UnitRecord*>{&PartyRoster[0]}));
        EXPECT_EQ(enemy_.m_bDown, 0);
    }
}

TEST_F(BattleResultsTest, DamageNumbersSplitIntoFallingDigits) {
    // Digits are stored from the ones upwards. The highest used digit starts at -40 and each lower
    // one 10 further up, so 120 gives -40 for the 1, -50 for the 2 and -60 for the 0; unused
    // places keep -40.
    const struct {
        int value, kind, count;
        int digits[3];
        int offsets[3];
    } cases[] = {
        {0, 1, 1, {0, 0, 0}, {-40, -40, -40}},  {7, 3, 1, {7, 0, 0}, {-40, -40, -40}},
        {45, 1, 2, {5, 4, 0}, {-50, -40, -40}}, {120, 1, 3, {0, 2, 1}, {-60, -50, -40}},
        {0, 0, 1, {0, 0, 0}, {-40, -40, -40}},  // the miss picture
    };
    for (const auto& c : cases) {
        DamagePopup popup;
        // An inactive popup refuses to start and returns 0.
        EXPECT_EQ(popup.Start(), 0);
        popup.bActive = 1;
        popup.nValue = c.value;
        popup.nKind = c.kind;
        EXPECT_EQ(popup.Start(), 1);
        EXPECT_EQ(popup.nDigitCount, c.count) << c.value;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(popup.nDigits[i], c.digits[i]) << c.value;
            EXPECT_EQ(popup.nOffsetY[i], c.offsets[i]) << c.value;
        }
    }
    // At 30 frames per second the digits fall 4 pixels a frame and the
    // number shows for 30 frames; the hundreds digit lands first.
    SceneMgr.SetFrameRate(30);
    DamagePopup popup;
    popup.bActive = 1;
    popup.nValue = 120;
    popup.nKind = 1;
    popup.Start();
    int ended = 0, frames = 0;
    while (!ended && frames < 100) {
        // Draw also moves the digits, so the test can step it without a drawing target. After 10
        // frames they have fallen 40 pixels: -40, -50 and -60 become 0, -10 and -20. It returns
        // nonzero on the frame that ends the popup.
        ended = popup.Draw(nullptr, 0, 0);
        ++frames;
        if (frames == 10) {
            EXPECT_EQ(popup.nOffsetY[2], 0);
            EXPECT_EQ(popup.nOffsetY[1], -10);
            EXPECT_EQ(popup.nOffsetY[0], -20);
        }
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(popup.bActive, 0);
    EXPECT_EQ(popup.Draw(nullptr, 0, 0), 0);
    SceneMgr.SetFrameRate(60);
}

TEST_F(BattleResultsTest, WholeBattleRunsToTheResultsAndBackToTheStage) {
    // B falls to the first attack; the player decides through every screen.
    enemy_.m_Stats[kStatHp].m_nValue = 5;
    PartyRoster[0].m_Stats[2].m_nValue = 30;
    // The fade-in takes frames of its own before the first turn.
    EXPECT_EQ(RunToTheStage(), (std::vector<int>{0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, -1}));
    EXPECT_EQ(PartyRoster[0].m_nLevel, 2);  // 50 with the bonus of 2 makes a level
    EXPECT_EQ(enemy_.m_bDown, 2);
    EXPECT_EQ(enemy_.m_Stats[kStatHp].m_nValue, 0);
    EXPECT_EQ(removed_, (std::vector<UnitRecord*>{&enemy_}));
    EXPECT_EQ(SceneMgr.m_nScene, kStageScene);
    EXPECT_EQ(SceneMgr.m_nPrevScene, kBattleScene);
    EXPECT_EQ(SceneMgr.m_bKeepScenes, 0);
    // The scene manager is global, so the scene change is undone for later tests.
    SceneMgr.m_nScene = SceneMgr.m_nNextScene = SceneMgr.m_nPrevScene = 0;
}

// The HP and SP that reach the party record after a level-up in battle: what
// the unit had left, raised by the rise of its maximum (5 HP and 3 SP here),
// up to the new maximum.
TEST_F(BattleResultsTest, ALevelUpRaisesTheHpAndSpWrittenBack) {
    PartyRoster[0].m_Growth[kStatSp].assign(10, 300);
    // Taken after the SP growth is set, so that each case starts again at level 1 with no
    // experience and the old maximums.
    const FriendRecord start = PartyRoster[0];
    const struct {
        int hp, sp, hpAfter, spAfter;
    } cases[] = {
        {1, 4, 6, 7},  // left with 1 HP: written back with 6
        {98, 19, 103, 22},
        {100, 20, 105, 23},
    };
    for (const auto& c : cases) {
        PartyRoster[0] = start;
        PartyRoster[0].m_Stats[kStatHp].m_nValue = c.hp;
        PartyRoster[0].m_Stats[kStatSp].m_nValue = c.sp;
        PartyRoster[0].m_Stats[2].m_nValue = 30;
        // The previous battle wrote 0 HP and a down mark into the enemy's record; both must be
        // undone or the next one would start with a fallen enemy.
        enemy_.m_Stats[kStatHp].m_nValue = 5;
        enemy_.m_bDown = 0;
        ASSERT_EQ(RunToTheStage().back(), -1);
        const FriendRecord& record = PartyRoster[0];
        ASSERT_EQ(record.m_nLevel, 2);
        EXPECT_EQ(record.m_Stats[kStatHp].m_nBase, 105);
        EXPECT_EQ(record.m_Stats[kStatHp].m_nValue, c.hpAfter) << c.hp;
        EXPECT_EQ(record.m_Stats[kStatSp].m_nBase, 23);
        EXPECT_EQ(record.m_Stats[kStatSp].m_nValue, c.spAfter) << c.sp;
        EXPECT_EQ(record.m_bDown, 0);
        SceneMgr.m_nScene = SceneMgr.m_nNextScene = SceneMgr.m_nPrevScene = 0;
    }
}

}  // namespace
