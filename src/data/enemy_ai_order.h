#pragma once

#include <cstdint>

#include "foundation/serial_record.h"

class PositionGroup;

// One map order of an enemy unit.
class EnemyAiOrder : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;
    // A skill outside the skill table becomes 0; a destination group the
    // current stage does not have (other than -1) becomes 0.
    void Normalize();

    int32_t m_nRange = 0;
    int32_t m_nTarget = 0;
    int32_t m_nBehaviour = 0;
    int32_t m_nSkill = 0;
    int32_t m_nDestGroup = 0;

    // Run time only: the group named by m_nDestGroup, set when the stage's
    // units are made.
    PositionGroup* m_pDestGroup = nullptr;
};
