/*
 * Builds the small battle that the tests share and removes it afterwards. SetUp resets the global
 * tables, fills them with plain values and prepares two unit records; a test may then change these
 * before Begin makes a scene from them. AddSkill extends the skill table, and Choose sets an
 * action on a scene that has already begun.
 */
#include "battle_fixture.h"

#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/system_record.h"
#include "foundation/random.h"
#include "media/sound/sound_effect_table.h"
#include "platform/message_box.h"
#include "platform/window_mailbox.h"
#include "scenes/battle/battle_stage_link.h"
#include "scenes/framework/scene_manager.h"

namespace {

// The class must not be 0, which marks an empty side. HP and SP come after the loop because it
// sets every stat to 10.
void SetUnit(UnitRecord& unit, const char* name, int enemy) {
    unit.m_strName = name;
    unit.m_bEnemy = enemy;
    unit.m_nClass = 1;
    unit.m_nLevel = 1;
    unit.m_nMaxLevel = 10;
    for (int stat = 0; stat < kStatCount; ++stat) {
        unit.m_Stats[stat].m_nStat = stat;
        unit.m_Stats[stat].m_nBase = 10;
        unit.m_Stats[stat].m_nValue = 10;
    }
    unit.m_Stats[kStatHp].m_nBase = unit.m_Stats[kStatHp].m_nValue = 100;
    unit.m_Stats[kStatSp].m_nBase = unit.m_Stats[kStatSp].m_nValue = 20;
}

}  // namespace

void BattleTest::SetUp() {
    platform::ResetWindowMailbox();
    // The callback holds this fixture's address, so TearDown has to remove it before the fixture
    // is gone.
    platform::SetMessageBoxLog(
        [this](const std::string&, const std::string& text) { boxes_.push_back(text); });
    ResetDatabase();
    ResetProgress();
    ResetSoundEffectDefs();
    SceneMgr.SetFrameRate(60);
    SystemData.m_Attributes.resize(3);
    SystemData.m_dHitRate = 1.0;
    SystemData.m_dCriticalRate = 1.0;
    SystemData.m_dAttackRate = 1.0;
    SystemData.m_dDefenceRate = 1.0;
    // Equal bounds fix the random spread at 100 %, so damage stays exact unless a test widens
    // them.
    SystemData.m_nSpreadMin = 100;
    SystemData.m_nSpreadMax = 100;
    SystemData.m_nHealRate = 100;
    SystemData.m_nBattleTurns = 27;
    SystemData.m_nAttackerGauge = 1000;
    SystemData.m_nDefenderGauge = 0;
    SystemData.m_nExpBase = 50;
    SystemData.m_dExpPerLevel = 0;
    SystemData.m_dExpBonusRate = 2.0;

    ClassTable.resize(2);
    ClassTable[1].m_DamageRate.assign({100, 200, 0});
    ClassTable[1].m_nExpRate = 100;
    ClassTable[1].m_nMaxLevel = 10;
    LandTable.resize(5);
    LandTable[1].m_nModifier[2] = 10;
    LandTable[2].m_nModifier[2] = -10;
    LandTable[3].m_bPercent = 1;
    LandTable[3].m_nModifier[2] = 50;
    LandTable[4].m_nEffect = 1;
    LandTable[4].m_nEffectValue = 50;
    ItemTable.resize(3);
    ItemTable[1].m_nKind = kItemWeapon;
    ItemTable[1].m_nHitRate = 80;
    ItemTable[1].m_nCritical = 10;
    ItemTable[1].m_nAttribute = 1;
    ItemTable[2].m_nKind = kItemMedicine;
    ItemTable[2].m_nModifier[kStatHp] = 30;
    ItemTable[2].m_nHitRate = 100;
    // Row 0 stands for no skill, so the first AddSkill returns 1.
    SkillTable.resize(1);
    AssignTableIds();

    SetUnit(ally_, "A", 0);
    SetUnit(enemy_, "B", 1);
    // A fixed seed makes the random draws the same on every run.
    SRand(1);
}

void BattleTest::TearDown() {
    // The scene goes first, while the tables and units it was built from still exist.
    scene_.reset();
    g_BattleStage = BattleStageLink();
    ResetDatabase();
    ResetProgress();
    platform::SetMessageBoxLog(nullptr);
    platform::ResetWindowMailbox();
}

// The link only points at the fixture's records. Calling this again replaces the scene and drops
// its battle changes.
void BattleTest::Begin(int allyPhase) {
    scene_ = std::make_unique<BattleScene>();
    BattleStageLink link;
    link.pAlly = &ally_;
    link.pEnemy = &enemy_;
    link.bAllyPhase = allyPhase;
    scene_->Begin(link);
}

int BattleTest::AddSkill(int effect, int target, int power, int hitRate, int critical) {
    SkillRecord skill;
    skill.m_nEffect = effect;
    skill.m_nTarget = target;
    skill.m_nPower = power;
    skill.m_nHitRate = hitRate;
    skill.m_nCritical = critical;
    skill.m_strName = "skill";
    SkillTable.push_back(skill);
    // The ids are assigned again because the appended row has none yet; its id is its index.
    AssignTableIds();
    return static_cast<int>(SkillTable.size()) - 1;
}

// Needs a scene from Begin. The id goes to one field and the other becomes 0: an item action with
// id 2 gives item 2 and skill 0.
void BattleTest::Choose(bool sideA, int actionType, int id) {
    scene_->m_bSideAActs = sideA ? 1 : 0;
    scene_->m_nActionType = actionType;
    scene_->m_nSkillId = actionType == kActionItem ? 0 : id;
    scene_->m_nItemId = actionType == kActionItem ? id : 0;
}
