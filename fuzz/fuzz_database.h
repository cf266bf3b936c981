#pragma once

#include "data/database_tables.h"

// Small tables, so that the loaders' repairs and clamps have something to
// check against.
inline void BuildFuzzDatabase() {
    static const bool built = [] {
        LandTable.resize(4);
        SkillTable.resize(6);
        ItemTable.resize(6);
        ClassTable.resize(3);
        FriendTable.resize(3);
        AssignTableIds();
        FriendTable[0].m_nClass = 0;
        return true;
    }();
    (void)built;
}
