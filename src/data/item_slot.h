#pragma once

#include <cstdint>

#include "foundation/serial_record.h"

// One entry of an item list (inventory, shop goods, a unit's equipment).
class ItemSlot : public SerialRecord {
public:
    ItemSlot() = default;
    ItemSlot(int32_t item, int32_t count) : m_nItem(item), m_nCount(count) {}

    void RegisterMembers(int nVersion) override;
    bool IsValid() const { return m_nItem != 0 && m_nCount > 0; }

    int32_t m_nItem = 0;   // item id; 0 = empty
    int32_t m_nCount = 0;  // number of items
};
