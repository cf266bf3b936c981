/*
 * Turns stats into HP amounts in separate steps: a raw formula, then damage cut and class rate,
 * then random spread. Callers chain them, and sums and products go through 64 bits before being
 * brought back to int.
 */
#include "scenes/battle/battle_formulas.h"

#include <algorithm>
#include <cstdint>

#include "data/database_tables.h"
#include "data/system_record.h"
#include "data/truncate_to_int.h"
#include "foundation/number_helpers.h"
#include "scenes/battle/battle_unit.h"

int DamageFormula(int attack, int defence, int power, int hpChange) {
    int r = TruncateToInt(attack * SystemData.m_dAttackRate + power -
                          defence * SystemData.m_dDefenceRate);
    // The floor comes before the HP change, so a strong defence can't eat the bonus: raw -15 with
    // change -20 still gives 20.
    if (r < 0) r = 0;
    return ClampToInt(int64_t{r} - hpChange);
}

int HealFormula(int magic, int power, int hpChange) {
    int r = TruncateToInt(magic * SystemData.m_dAttackRate + power);
    if (r < 0) r = 0;
    return ClampToInt(int64_t{r} + hpChange);
}

int ApplyAttributeRate(const BattleUnit& unit, int amount, int attribute) {
    if (attribute == 0) return amount;
    const int classId = unit.m_pUnit ? unit.m_pUnit->m_nClass : unit.m_nClass;
    const int rate = ClassTable.CheckedVectorAt(classId).m_DamageRate.CheckedVectorAt(attribute);
    return ClampToInt(int64_t{amount} * rate / 100);
}

int ApplyDefenceReduction(const BattleUnit& target, int amount, int attribute) {
    // Capped before the rate: 1200 less cut 100 becomes 999, and rate 50 then gives 499.
    const int reduced = std::clamp<int64_t>(int64_t{amount} - target.m_nDamageCut, 0, 999);
    return std::clamp(ApplyAttributeRate(target, static_cast<int>(reduced), attribute), 0, 999);
}

int RandomSpread(int amount) {
    const int percent = RandomInRange(SystemData.m_nSpreadMin, SystemData.m_nSpreadMax);
    return PercentOf(amount, percent);
}
