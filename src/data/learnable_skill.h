#pragma once

#include <cstdint>

#include "foundation/serial_record.h"

// A skill that a unit learns on reaching a level.
class LearnableSkill : public SerialRecord {
public:
    LearnableSkill() = default;
    LearnableSkill(int32_t skill, int32_t level) : m_nSkill(skill), m_nLevel(level) {}

    void RegisterMembers(int nVersion) override;

    int32_t m_nSkill = 1;
    int32_t m_nLevel = 0;
};
