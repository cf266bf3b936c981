/*
 * Registers, repairs and loads one skill. Load and Save both run Normalize, which needs the
 * category and attribute lists of SystemData to be filled first, as an index beyond them becomes
 * 0.
 */
#include "data/skill_record.h"

#include "data/system_record.h"

SkillRecord::SkillRecord() {
    SkillRecord::RegisterMembers(kDataVersion);
    SetDefaults();
}

void SkillRecord::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nExtra, 1);
    RegisterInts(&m_nId, 1);
    RegisterInts(&m_nCost, 1);
    RegisterInts(&m_nIcon, 1);
    RegisterInts(&m_nEffect, 1);
    RegisterInts(&m_nTarget, 1);
    RegisterInts(&m_nAttribute, 1);
    RegisterInts(&m_nHitRate, 1);
    RegisterInts(&m_nPower, 1);
    RegisterInts(&m_nCritical, 1);
    RegisterInts(m_nModifier, 9);
    RegisterInts(&m_nExtra2, 1);
    RegisterInts(&m_nExtra3, 1);
    RegisterInts(&m_bQuick, 1);
    RegisterInts(&m_nAnimation, 1);
    RegisterInts(&m_nColorAnim, 1);
    RegisterInts(&m_nLearnBase, 1);
    RegisterInts(&m_nLearnPerPoint, 1);
    RegisterInts(&m_nLearnMinLevel, 1);
    RegisterInts(&m_nLearnMaxLevel, 1);
    RegisterInts(&m_nLearnCutOld, 1);
    if (nVersion >= 96) RegisterDoubles(&m_dLearnCut, 1);
    RegisterStrings(&m_strName, 1);
    RegisterStrings(&m_strHelp, 1);
    RegisterStrings(&m_strSound, 1);
    RegisterStrings(&m_strExtra, 1);
}

void SkillRecord::SetDefaults() {
    Clear();
    Normalize();
    // Set last, because Clear would overwrite it.
    m_nHitRate = 100;
}

void SkillRecord::Normalize() {
    // The unsigned cast lets one test catch negatives too: -1 becomes 4294967295.
    if (static_cast<uint32_t>(m_nIcon) >= SystemData.m_SkillCategories.size()) m_nIcon = 0;
    if (static_cast<uint32_t>(m_nAttribute) >= SystemData.m_Attributes.size()) m_nAttribute = 0;
}

bool SkillRecord::Load(DataFile& file) {
    const int32_t version = g_fileVersion;
    bool ok = SerialRecord::Load(file);
    // Older files hold the cut only as an integer, so 30 is carried over as 30.0.
    if (version < 96) m_dLearnCut = m_nLearnCutOld;
    Normalize();
    return ok;
}

void SkillRecord::Save(DataFile& file) {
    Normalize();
    SerialRecord::Save(file);
}

// Targets 0 and 1 are relative to the user: for side 1, target 0 gives 1 and target 1 gives 0.
// Other user sides count as side 0.
int SkillRecord::TargetSide(int userSide) const {
    switch (m_nTarget) {
        case 0:
            return userSide == 1 ? 1 : 0;
        case 1:
            return userSide == 1 ? 0 : 1;
        case 2:
            return 2;
        case 3:
            return 3;
        default:
            return 0;
    }
}
