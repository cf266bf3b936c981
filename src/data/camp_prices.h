#pragma once

#include "data/friend_record.h"

#include <span>

// Money of the camp's hire, revive and release commands; 0 for an empty slot.
int HirePrice(const UnitRecord& unit);
int RevivePrice(const UnitRecord& unit);
// What the player receives; 0 as well for a unit that cannot be released.
int ReleasePrice(const FriendRecord& unit);
// Number of units in the list whose class is not 0.
int CountOccupiedUnits(std::span<const FriendRecord> list);
