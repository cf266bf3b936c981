/*
 * Registers an enemy's map order and repairs its references against SkillTable and CurrentStage,
 * which must be filled before Normalize runs.
 */
#include "data/enemy_ai_order.h"

#include "data/database_tables.h"
#include "data/stage_record.h"

void EnemyAiOrder::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nRange, 1);
    RegisterInts(&m_nTarget, 1);
    RegisterInts(&m_nBehaviour, 1);
    RegisterInts(&m_nSkill, 1);
    RegisterInts(&m_nDestGroup, 1);
}

void EnemyAiOrder::Normalize() {
    if (StageClampsDeferred()) return;
    // The unsigned cast turns -1 into 4294967295, so one comparison catches negative and too large
    // ids.
    if (static_cast<uint32_t>(m_nSkill) >= SkillTable.size()) m_nSkill = 0;
    if (m_nDestGroup != -1 && static_cast<uint32_t>(m_nDestGroup) >= CurrentStage.m_Groups.size()) {
        m_nDestGroup = 0;
    }
}
