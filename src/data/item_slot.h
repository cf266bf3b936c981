#pragma once

#include <cstdint>

#include "foundation/serial_record.h"

struct SD;

// One entry of an item list (inventory, shop goods, a unit's equipment).
class ItemSlot : public SerialRecord {
public:
    ItemSlot() = default;
    ItemSlot(int32_t item, int32_t count) : m_nItem(item), m_nCount(count) {}

    void RegisterMembers(int nVersion) override;
    bool IsValid() const { return m_nItem != 0 && m_nCount > 0; }
    // The item's row, then with showCount the count; nothing for an empty slot.
    void DrawRow(SD* target, int32_t x, int32_t y, int32_t showCount, int32_t priceMode);
    void DrawHelp(SD* target, int32_t x, int32_t y);

    int32_t m_nItem = 0;   // item id; 0 = empty
    int32_t m_nCount = 0;  // number of items
};
