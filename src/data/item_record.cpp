/*
 * Keeps an item's saved layout, its list indexes and its shop prices. Normalize runs after each
 * load and before each save and tests against SystemData, so the system record has to be filled
 * before items are loaded: while its lists are empty, icon and attribute both become 0.
 */
#include "data/item_record.h"

#include "data/system_record.h"
#include "foundation/number_helpers.h"

#include <algorithm>
#include <cstdint>

ItemRecord::ItemRecord() {
    ItemRecord::RegisterMembers(kDataVersion);
    Normalize();
}

void ItemRecord::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nExtra, 1);
    RegisterInts(&m_nId, 1);
    RegisterInts(&m_nPrice, 1);
    // Below version 99 this stays unregistered, so a load leaves its value alone.
    if (nVersion >= 99) RegisterInts(&m_nMaxStack, 1);
    RegisterInts(&m_nIcon, 1);
    RegisterInts(&m_nKind, 1);
    RegisterInts(&m_nAttribute, 1);
    if (nVersion >= 82) RegisterInts(&m_bPercent, 1);
    RegisterInts(m_nModifier, 9);
    RegisterInts(&m_nHitRate, 1);
    RegisterInts(&m_nCritical, 1);
    RegisterInts(&m_nExtra2, 1);
    RegisterInts(&m_nExtra3, 1);
    RegisterInts(&m_nAnimation, 1);
    RegisterInts(&m_nColorAnim, 1);
    RegisterStrings(&m_strName, 1);
    RegisterStrings(&m_strHelp, 1);
    RegisterStrings(&m_strSound, 1);
    RegisterStrings(&m_strExtra, 1);
}

void ItemRecord::Normalize() {
    // The cast turns a negative index into a huge one (-1 becomes 4294967295), so one comparison
    // catches both ends.
    if (static_cast<uint32_t>(m_nIcon) >= SystemData.m_ItemCategories.size()) m_nIcon = 0;
    if (static_cast<uint32_t>(m_nAttribute) >= SystemData.m_Attributes.size()) m_nAttribute = 0;
}

bool ItemRecord::Load(DataFile& file) {
    bool ok = SerialRecord::Load(file);
    Normalize();
    return ok;
}

void ItemRecord::Save(DataFile& file) {
    Normalize();
    SerialRecord::Save(file);
}

int ItemRecord::SellPrice() const {
    return PercentOf(m_nPrice, SystemData.m_nSellRate);
}

int ItemRecord::BuyTradePrice() const {
    return std::max(0, m_nPrice);
}

int ItemRecord::SellTradePrice() const {
    return std::max(0, SellPrice());
}
