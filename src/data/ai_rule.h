#pragma once

#include <cstdint>

#include "foundation/checked_vector.h"
#include "foundation/serial_record.h"

class DataFile;

// One condition of a battle rule.
class AiCondition : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;

    int32_t m_nSide = 0;
    int32_t m_nKind = 0;
    int32_t m_nValue = 0;
    int32_t m_nCompare = 0;
    int32_t m_bPercent = 0;
};

// One battle rule of an enemy: an action with its priority, weight and the
// conditions that must all hold.
class AiRule : public SerialRecord {
public:
    AiRule() { SetDefaults(); }
    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;
    void SetDefaults();

    int32_t m_nKind = 0;
    int32_t m_nSkill = 1;
    int32_t m_nPriority = 1;
    int32_t m_nWeight = 10;
    CheckedVector<AiCondition> m_Conditions;
};
