#pragma once

#include <cstddef>

#include "data/ai_rule.h"
#include "data/enemy_ai_order.h"
#include "data/friend_record.h"
#include "data/unit_record.h"
#include "foundation/checked_vector.h"

class DataFile;
class EnemyPlacement;

// An enemy character of "data\database\Enemy.dat": a unit with map orders
// and battle rules.
class EnemyRecord : public UnitRecord {
public:
    EnemyRecord();
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;
    void Reset() override;
    // An enemy is rebuilt for its level through SetupAsUnit.
    void Relevel() override { SetupAsUnit(); }
    // The right half of the chip sheet; the recoloured sheet once the unit
    // has acted (byDeployment is not used).
    void DrawChip(SD* target, int32_t x, int32_t y, int32_t byDeployment) override;

    // Prepares a newly placed unit: level, the system's enemy percentages,
    // the skills its rules use and the difficulty.
    void SetupAsUnit();
    bool HasUsableSkillRule() const;

    CheckedVector<EnemyAiOrder> m_Orders;
    CheckedVector<AiRule> m_AiRules;

    // The smallest stream of one enemy: an ally's without its members, plus
    // the two list counts.
    static constexpr size_t kMinStreamBytes = FriendRecord::kMinStreamBytes + 2 * 4;
};

// Reads "data\database\Enemy.dat" afresh and makes one unit per placement
// that names an enemy of the file: `owned` holds the units, `units` refers to
// them in the same order. When the file cannot be read (or holds no record)
// the load error is shown, the main window is asked to close, both lists stay
// as they were and the result is false.
bool LoadStageEnemies(CheckedVector<EnemyRecord>& owned, CheckedVector<EnemyRecord*>& units,
                      CheckedVector<EnemyPlacement>& placements);
// The same from an open Enemy.dat (head read), without the message.
bool ReadStageEnemies(DataFile& file, CheckedVector<EnemyRecord>& owned,
                      CheckedVector<EnemyRecord*>& units,
                      CheckedVector<EnemyPlacement>& placements);
