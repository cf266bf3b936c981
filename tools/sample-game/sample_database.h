#pragma once

#include "data/enemy_record.h"
#include "data/system_record.h"
#include "foundation/checked_vector.h"

namespace sample_game {

// The sample game's system record: title, music, coefficients, prices and the attribute and
// category lists (every value whose default is 0 and that the game needs is set).
void BuildSampleSystem(SystemRecord& system);

// Fills the five database tables (Land, Skill, Item, Class, Friend) in their load order and
// sets their ids. Needs SystemData built first: the records fit themselves to its lists.
void BuildSampleTables();

// The records of "data\database\Enemy.dat" (entry 0 empty). Needs the tables.
CheckedVector<EnemyRecord> BuildSampleEnemies();

}  // namespace sample_game
