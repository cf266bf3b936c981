/*
 * Registers the skill, then the level, the same for every version.
 */
#include "data/learnable_skill.h"

void LearnableSkill::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nSkill, 1);
    RegisterInts(&m_nLevel, 1);
}
