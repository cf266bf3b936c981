/*
 * Prices the camp's commands as a base plus an amount per level, each command with its own pair of
 * SystemData settings. Class 0 marks an empty slot for both pricing and counting.
 */
#include "data/camp_prices.h"

#include "data/system_record.h"
#include "data/truncate_to_int.h"

#include <algorithm>

namespace {

int Price(const UnitRecord& unit, int32_t base, int32_t perLevel) {
    if (unit.m_nClass == 0) return 0;
    // Worked out in 64 bits so the product cannot overflow before ClampToInt. Base 100 with 20 per
    // level gives 200 at level 5.
    return ClampToInt(int64_t{base} + int64_t{unit.m_nLevel} * perLevel);
}

}  // namespace

int HirePrice(const UnitRecord& unit) {
    return Price(unit, SystemData.m_nHireBase, SystemData.m_nHirePerLevel);
}

int RevivePrice(const UnitRecord& unit) {
    return Price(unit, SystemData.m_nReviveBase, SystemData.m_nRevivePerLevel);
}

int ReleasePrice(const FriendRecord& unit) {
    if (unit.m_bNoRelease) return 0;
    return Price(unit, SystemData.m_nReleaseBase, SystemData.m_nReleasePerLevel);
}

int CountOccupiedUnits(std::span<const FriendRecord> list) {
    return static_cast<int>(std::count_if(
        list.begin(), list.end(), [](const FriendRecord& unit) { return unit.m_nClass != 0; }));
}
