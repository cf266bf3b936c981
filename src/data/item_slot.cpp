/*
 * Registers the item id, then the count, for every version.
 */
#include "data/item_slot.h"

void ItemSlot::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nItem, 1);
    RegisterInts(&m_nCount, 1);
}
