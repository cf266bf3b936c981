#pragma once

#include "data/enemy_record.h"
#include "data/stage_record.h"
#include "foundation/checked_vector.h"

namespace sample_game {

// Builds stage `index` (0..2, in playing order) into `stage`, which must be CurrentStage:
// its position groups, conditions and orders are normalised against it. The placements take
// the orders of their enemy records. False when a map row of the builder is malformed.
bool BuildSampleStage(int index, StageRecord& stage, const CheckedVector<EnemyRecord>& enemies);

}  // namespace sample_game
