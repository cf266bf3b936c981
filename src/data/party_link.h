#pragma once

#include <cstdint>

#include "data/item_slot.h"
#include "foundation/checked_vector.h"

// The party's inventory and scout points belong to the progress record; unit
// operations (equipment, rebuilding for a level) reach them through this link,
// which the progress record sets when it is built. Unlinked, the inventory is
// an empty list of this file's own and the scout points are 0.
void SetPartyLink(CheckedVector<ItemSlot>* inventory, const int32_t* scoutPoints);
CheckedVector<ItemSlot>& PartyInventory();
int32_t PartyScoutPoints();
