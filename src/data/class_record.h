#pragma once

#include <cstdint>
#include <string>

#include "foundation/checked_vector.h"
#include "foundation/serial_record.h"

// One character class ("data\database\Class.dat"). Its two lists follow the
// system record's skill categories and attributes.
class ClassRecord : public SerialRecord {
public:
    ClassRecord();

    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;

    void Normalize();
    void SetDefaults();

    int32_t m_nId = 0;
    int32_t m_nChip = 0;
    int32_t m_nMove = 0;
    int32_t m_bFlatMove = 0;
    int32_t m_nExpRate = 0;
    int32_t m_nMaxLevel = 0;
    int32_t m_nStartStat[9] = {};
    int32_t m_nEndStat[9] = {};  // 0 = the statistic does not grow
    std::string m_strName;

    CheckedVector<int32_t> m_Aptitude;    // per skill category
    CheckedVector<int32_t> m_DamageRate;  // per attribute, in percent
};
