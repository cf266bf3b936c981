// Equipment, effective statistics and experience of a unit.
#include "data/unit_record.h"

#include "data/database_tables.h"
#include "data/item_list.h"
#include "data/party_link.h"
#include "data/system_record.h"
#include "data/truncate_to_int.h"
#include "foundation/number_helpers.h"

#include <algorithm>

namespace {

int32_t ClampStat(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kStatMax));
}

// Whether the inventory already holds a full stack of the item, so that it cannot return there.
bool InventoryFullOf(int itemId) {
    // A stack limit of 0 or less in the item data counts as 1, so such an item can still return
    // when none is held.
    int maxStack = std::max(ItemTable.CheckedVectorAt(itemId).m_nMaxStack, 1);
    return CountItem(PartyInventory(), itemId) >= maxStack;
}

}  // namespace

// Starts again from the bases on each call, so modifiers never pile up over repeated calls.
// Current HP and SP are set back to their bases as well, which means that any change of equipment
// refills them.
void UnitRecord::RecomputeTotals() {
    for (StatEntry& stat : m_Stats) stat.m_nValue = stat.m_nBase;
    for (int k : {kStatHp, kStatSp}) {
        m_Stats[k].m_nBase = ClampStat(m_Stats[k].m_nBase);
        m_Stats[k].m_nValue = ClampStat(m_Stats[k].m_nValue);
    }
    for (const ItemSlot& slot : m_Equip) {
        const ItemRecord* item =
            slot.m_nItem != 0 ? &ItemTable.CheckedVectorAt(slot.m_nItem) : nullptr;
        // Equipment leaves the first two statistics alone.
        for (int k = 2; k < kStatCount; ++k) {
            int32_t modifier = 0;
            if (item != nullptr) {
                // A percent is taken of the base and not of the running total: two items of 10
                // percent on a base of 100 give 120, not 121.
                modifier = item->m_bPercent ? PercentOf(m_Stats[k].m_nBase, item->m_nModifier[k])
                                            : item->m_nModifier[k];
            }
            // The clamp acts after each slot, so slot order can matter: a base of 5 with -10 and
            // then +3 ends at 3, since the total has already stopped at 0.
            m_Stats[k].m_nValue = ClampStat(int64_t{m_Stats[k].m_nValue} + modifier);
        }
    }
}

// Swaps one piece through the party inventory and returns 1, or returns 0 with the slot unchanged.
// The old item goes back before the new one is taken out, and an entry with item 0 just empties
// the slot.
int UnitRecord::Equip(int slot, const ItemSlot& entry) {
    if (slot < 0 || slot >= static_cast<int>(m_Equip.size())) return 0;
    const int32_t old = m_Equip[slot].m_nItem;
    if (old != 0 && InventoryFullOf(old)) return 0;
    CheckedVector<ItemSlot>& inventory = PartyInventory();
    // Without a free inventory entry the old item stays equipped rather than vanish.
    if (old != 0 && AddItem(inventory, old, 1) == 0) return 0;
    m_Equip[slot].m_nItem = entry.m_nItem;
    if (entry.m_nItem != 0) {
        m_Equip[slot].m_nCount = 1;
        AddItem(inventory, entry.m_nItem, -1);
    } else {
        m_Equip[slot].m_nCount = 0;
    }
    RecomputeTotals();
    return 1;
}

int UnitRecord::Unequip(int slot) {
    if (slot < 0 || slot >= static_cast<int>(m_Equip.size())) return 0;
    const int32_t item = m_Equip[slot].m_nItem;
    if (item != 0 && InventoryFullOf(item)) return 0;
    // Without a free inventory entry the item stays equipped rather than vanish.
    if (item != 0 && AddItem(PartyInventory(), item, 1) == 0) return 0;
    m_Equip[slot].m_nItem = 0;
    m_Equip[slot].m_nCount = 0;
    RecomputeTotals();
    return 1;
}

// Handles slots 0 and 1 and ignores both results, so a slot whose item cannot return stays filled;
// ReturnEquipment checks for that afterwards.
void UnitRecord::UnequipAll() {
    Unequip(0);
    Unequip(1);
}

bool UnitRecord::ReturnEquipment() {
    CheckedVector<ItemSlot>& inventory = PartyInventory();
    // Copies are needed because one slot may succeed before the other is refused. Without them the
    // first item would stay in the inventory although the call fails. The statistics are copied
    // too, since each successful Unequip refills HP and SP.
    const CheckedVector<ItemSlot> inventoryBefore = inventory;
    const auto equip = m_Equip;
    const auto stats = m_Stats;
    UnequipAll();
    if (std::ranges::all_of(m_Equip, [](const ItemSlot& slot) { return slot.m_nItem == 0; }))
        return true;
    inventory = inventoryBefore;
    m_Equip = equip;
    m_Stats = stats;
    return false;
}

int UnitRecord::GetHitRate() {
    const int32_t weapon = m_Equip[0].m_nItem;
    return weapon == 0 ? 90 : ItemTable.CheckedVectorAt(weapon).m_nHitRate;
}

void UnitRecord::RestoreHpSp() {
    for (int k : {kStatHp, kStatSp}) m_Stats[k].m_nValue = m_Stats[k].m_nBase;
}

int UnitRecord::CalcExpGain(int opponentLevel, int bonus) {
    int32_t gain = TruncateToInt((opponentLevel - m_nLevel) * SystemData.m_dExpPerLevel +
                                 SystemData.m_nExpBase);
    if (bonus) gain = TruncateToInt(gain * SystemData.m_dExpBonusRate);
    int64_t scaled = int64_t{gain} * ClassTable.CheckedVectorAt(m_nClass).m_nExpRate / 100;
    return scaled < 0 ? 0 : ClampToInt(scaled);
}
