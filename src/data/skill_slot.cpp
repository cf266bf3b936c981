/*
 * Registers the skill id as a slot's only stored member.
 */
#include "data/skill_slot.h"

void SkillSlot::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nSkill, 1);
}
