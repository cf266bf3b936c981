/*
 * Describes how a character class is registered, defaulted, loaded and saved. Fixed fields go
 * through SerialRecord's registered members; the two variable lists follow them in the file, and
 * Normalize fits both to SystemData's current counts.
 */
#include "data/class_record.h"

#include "data/load_vector.h"
#include "data/system_record.h"

ClassRecord::ClassRecord() {
    ClassRecord::RegisterMembers(kDataVersion);
    SetDefaults();
}

void ClassRecord::RegisterMembers(int nVersion) {
    // Clearing first keeps a repeated call from registering a field twice.
    ClearMembers();
    RegisterInts(&m_nId, 1);
    RegisterInts(&m_nChip, 1);
    RegisterInts(&m_nMove, 1);
    RegisterInts(&m_bFlatMove, 1);
    RegisterInts(&m_nExpRate, 1);
    RegisterInts(&m_nMaxLevel, 1);
    RegisterInts(m_nStartStat, 9);
    RegisterInts(m_nEndStat, 9);
    RegisterStrings(&m_strName, 1);
}

void ClassRecord::Normalize() {
    m_Aptitude.resize(SystemData.m_SkillCategories.size());
    m_DamageRate.resize(SystemData.m_Attributes.size());
}

void ClassRecord::SetDefaults() {
    Clear();
    // The lists need their size before the loops below can fill them.
    Normalize();
    m_nChip = 1;
    m_nMove = 4;
    m_bFlatMove = 0;
    m_nExpRate = 100;
    m_nMaxLevel = 30;
    for (int k = 0; k < 9; ++k) {
        m_nStartStat[k] = 1;
        m_nEndStat[k] = 1;
    }
    for (int32_t& points : m_Aptitude) points = 0;
    for (int32_t& rate : m_DamageRate) rate = 100;
}

bool ClassRecord::Load(DataFile& file) {
    if (!SerialRecord::Load(file)) return false;
    if (!LoadIntList(file, m_Aptitude)) return false;
    if (!LoadIntList(file, m_DamageRate)) return false;
    // The file's list lengths may differ from SystemData: 5 stored aptitudes become 7 when there
    // are 7 skill categories.
    Normalize();
    return true;
}

void ClassRecord::Save(DataFile& file) {
    Normalize();
    SerialRecord::Save(file);
    SaveIntList(file, m_Aptitude);
    SaveIntList(file, m_DamageRate);
}
