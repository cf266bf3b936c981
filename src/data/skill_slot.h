#pragma once

#include <cstdint>

#include "foundation/serial_record.h"

struct SD;

// One learnt skill of a unit.
class SkillSlot : public SerialRecord {
public:
    SkillSlot() = default;
    explicit SkillSlot(int32_t skill) : m_nSkill(skill) {}

    void RegisterMembers(int nVersion) override;
    void DrawHelp(SD* target, int32_t x, int32_t y);

    int32_t m_nSkill = 0;  // skill id; 0 = free slot
};
