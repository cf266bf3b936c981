/*
 * Streams an enemy's battle rules. Each type names its integer fields to SerialRecord, and a
 * rule's condition list follows those fields, so Load and Save must keep the same order.
 */
#include "data/ai_rule.h"

#include "data/record_lists.h"
#include "foundation/data_file.h"

void AiCondition::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nSide, 1);
    RegisterInts(&m_nKind, 1);
    RegisterInts(&m_nValue, 1);
    RegisterInts(&m_nCompare, 1);
    RegisterInts(&m_bPercent, 1);
}

void AiRule::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nKind, 1);
    RegisterInts(&m_nSkill, 1);
    RegisterInts(&m_nPriority, 1);
    RegisterInts(&m_nWeight, 1);
}

void AiRule::SetDefaults() {
    Clear();
    m_nKind = 0;
    m_nSkill = 1;
    m_nPriority = 1;
    m_nWeight = 10;
    // The conditions are not among the registered fields, so they are emptied separately.
    m_Conditions.clear();
}

bool AiRule::Load(DataFile& file) {
    if (!SerialRecord::Load(file)) return false;
    return ReadRecordList(m_Conditions, file);
}

void AiRule::Save(DataFile& file) {
    SerialRecord::Save(file);
    SaveVector(file, m_Conditions);
}
