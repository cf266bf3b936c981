/*
 * Carries out the test-play keys by changing the shared game data directly: the party roster, the
 * progress record and the scenes held by the scene manager. RunTestPlayKey picks the action by key
 * code, and the helpers above it apply one change to a unit or to the whole party.
 */
#include "app/test_play.h"

#include <algorithm>

#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/skill_slot.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/framework/scene_manager.h"

void NotifyTestPlayStarted(int32_t) {}
void NotifyTestPlayEnded(int32_t) {}

namespace {

// The state of the stage scene in which the stage is cleared.
constexpr int32_t kStageClearState = 27;

// Roster entries with class 0 are skipped.
template <class F>
void ForEachPartyMember(F action) {
    for (FriendRecord& unit : PartyRoster)
        if (unit.m_nClass != 0) action(unit);
}

void GiveExperience(UnitRecord& unit) {
    // Experience is set to 100, not raised by it, before the level-up step runs.
    unit.m_nExp = 100;
    unit.ApplyLevelUps(0);
}

void LearnEverySkill(UnitRecord& unit) {
    // The old skills are replaced by blank slots, one per table entry, before ids from 1 up are
    // added; id 0 is left out.
    unit.m_Skills.assign(SkillTable.size(), SkillSlot());
    for (int id = 1; id < static_cast<int>(SkillTable.size()); ++id) unit.AddSkill(id);
}

}  // namespace

void RunTestPlayKey(uint32_t vk) {
    switch (vk) {
        case VK_F1:
            if (!PartyRoster.empty() && PartyRoster.CheckedVectorAt(0).m_nClass != 0)
                GiveExperience(PartyRoster.CheckedVectorAt(0));
            break;
        // Key codes are consecutive, so VK_F1 + 1 is F2 and VK_F1 + 6 is F7.
        case VK_F1 + 1:
            ForEachPartyMember(GiveExperience);
            break;
        case VK_F1 + 2:
            // Widened to 64 bits so the sum cannot overflow before the clamp: 999950 + 100 gives
            // 999999.
            Progress.m_nMoney = std::clamp<int64_t>(int64_t(Progress.m_nMoney) + 100, 0, 999999);
            break;
        case VK_F1 + 3:
            Progress.m_nScoutPoints =
                std::clamp<int64_t>(int64_t(Progress.m_nScoutPoints) + 10, 1, 1000);
            break;
        case VK_F1 + 4:
            ForEachPartyMember([](UnitRecord& unit) { unit.m_bActed = 0; });
            break;
        case VK_F1 + 5:
            // During a battle only its m_UnitA is restored; otherwise the whole party is.
            if (SceneMgr.m_pBattle) {
                if (auto* battle = dynamic_cast<BattleScene*>(SceneMgr.m_pBattle.get()))
                    battle->m_UnitA.RestoreHpSp();
            } else {
                ForEachPartyMember([](UnitRecord& unit) { unit.RestoreHpSp(); });
            }
            break;
        case VK_F1 + 6:
            // Ignored while a battle exists. The sub-step is reset along with the state, so no old
            // sub-step carries over into it.
            if (SceneMgr.m_pStage && !SceneMgr.m_pBattle) {
                SceneMgr.m_pStage->m_nState = kStageClearState;
                SceneMgr.m_pStage->m_nSubStep = 0;
            }
            break;
        case VK_F8:
            for (int id = 1; id < static_cast<int>(ItemTable.size()); ++id) Progress.AddItem(id, 1);
            ForEachPartyMember(LearnEverySkill);
            break;
        default:
            break;
    }
}
