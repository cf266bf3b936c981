/*
 * Searches, counts, changes and filters lists of item slots. A slot with item 0 and count 0 is
 * free, and AddItem keeps to one stack per item by looking for the item's own slot before it
 * claims a free one. Kinds and stack limits come from ItemTable, with the item id as the index.
 */
#include "data/item_list.h"

#include "data/database_tables.h"

#include <algorithm>

namespace {

// A maximum stack below 1 holds one item, so that adding always keeps what it reports.
int MaxStackOf(int itemId) {
    return std::max(ItemTable.CheckedVectorAt(itemId).m_nMaxStack, 1);
}

int32_t ClampedCount(int32_t count, int delta, int maxStack) {
    // The 64-bit sum cannot overflow. With a maximum of 99, 95 + 10 gives 99, and 3 - 5 gives 0.
    int64_t sum = int64_t{count} + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, maxStack));
}

}  // namespace

int FindItemOfKind(CheckedVector<ItemSlot>& list, int kind) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (ItemTable.CheckedVectorAt(list[i].m_nItem).m_nKind == kind) return static_cast<int>(i);
    }
    return 0;
}

int FindItemSlot(const CheckedVector<ItemSlot>& list, int itemId) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].m_nItem == itemId) return static_cast<int>(i);
    }
    return -1;
}

int CountItem(const CheckedVector<ItemSlot>& list, int itemId) {
    int index = FindItemSlot(list, itemId);
    return index < 0 ? 0 : list[static_cast<size_t>(index)].m_nCount;
}

int AddItem(CheckedVector<ItemSlot>& list, int itemId, int delta) {
    if (itemId == 0) return 0;
    // A change of zero succeeds even when the list does not hold the item.
    if (delta == 0) return 1;
    int index = FindItemSlot(list, itemId);
    if (delta > 0) {
        if (index < 0) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i].m_nItem == 0 && list[i].m_nCount == 0) {
                    index = static_cast<int>(i);
                    break;
                }
            }
            // The list does not grow here: without a free slot the item is refused.
            if (index < 0) return 0;
            list[static_cast<size_t>(index)].m_nItem = itemId;
            list[static_cast<size_t>(index)].m_nCount = 0;
        }
        ItemSlot& slot = list[static_cast<size_t>(index)];
        // What exceeds the stack is dropped, and the call still reports 1.
        slot.m_nCount = ClampedCount(slot.m_nCount, delta, MaxStackOf(itemId));
        return 1;
    }
    if (index < 0) return 0;
    ItemSlot& slot = list[static_cast<size_t>(index)];
    slot.m_nCount = ClampedCount(slot.m_nCount, delta, MaxStackOf(itemId));
    // The free-slot search wants both fields at 0, so the id has to go with the count.
    if (slot.m_nCount == 0) slot.m_nItem = 0;
    return 1;
}

void FilterItemsByKind(CheckedVector<ItemSlot>& source, CheckedVector<ItemSlot>& destination,
                       int kind, bool addEmptyRow) {
    // Source and destination must be different lists, since this would empty the source before it
    // is read.
    destination.clear();
    for (ItemSlot& slot : source) {
        if (ItemTable.CheckedVectorAt(slot.m_nItem).m_nKind == kind) destination.push_back(slot);
    }
    if (addEmptyRow) destination.push_back(ItemSlot());
}
