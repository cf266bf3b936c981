#pragma once

#include "data/database_tables.h"
#include "data/system_record.h"

// A small database built in code: 5 terrains, 10 skills, 10 items, 3 classes
// and 4 allies (entry 0 empty; the others of class 1 with fixed names and
// statistics, so rebuilding them draws nothing at random).
inline void BuildSmallDatabase() {
    ResetDatabase();
    LandTable.resize(5);
    SkillTable.resize(10);
    ItemTable.resize(10);
    ClassTable.resize(3);
    FriendTable.resize(4);
    for (FriendRecord& ally : FriendTable) {
        ally.m_bRandomName = 0;
        ally.m_bRandomStats = 0;
        ally.m_bRandomSkills = 0;
    }
    AssignTableIds();
}
