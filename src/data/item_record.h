#pragma once

#include <cstdint>
#include <string>

#include "foundation/serial_record.h"

struct SD;

// Item kinds (`m_nKind`).
constexpr int32_t kItemMedicine = 0;
constexpr int32_t kItemWeapon = 1;
constexpr int32_t kItemEquipment = 2;
constexpr int32_t kItemTreasure = 3;

// One item of "data\database\Item.dat".
class ItemRecord : public SerialRecord {
public:
    ItemRecord();

    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;

    // Category and attribute outside the system record's lists become 0.
    void Normalize();
    int SellPrice() const;
    // What a shop charges for one and pays for one sold: a price below 0 (a
    // faulty record) trades as 0, never paying the buyer.
    int BuyTradePrice() const;
    int SellTradePrice() const;
    int TargetSide(int userSide) const { return userSide == 1 ? 1 : 0; }

    // Icon and name, then with priceMode 1 the price, 2 the sale price, each
    // as the shop trades it.
    void DrawRow(SD* target, int32_t x, int32_t y, int32_t priceMode);
    // The row in a window sized to the name.
    void DrawNameBox(SD* target, int32_t x, int32_t y);
    // The help line in a 608 × 16 window.
    void DrawHelp(SD* target, int32_t x, int32_t y);

    int32_t m_nExtra = 0;
    int32_t m_nId = 0;
    int32_t m_nPrice = 0;
    int32_t m_nMaxStack = 99;
    int32_t m_nIcon = 0;  // item category
    int32_t m_nKind = 0;
    int32_t m_nAttribute = 0;
    int32_t m_bPercent = 0;
    int32_t m_nModifier[9] = {};
    int32_t m_nHitRate = 100;
    int32_t m_nCritical = 0;
    int32_t m_nExtra2 = 0;
    int32_t m_nExtra3 = 0;
    int32_t m_nAnimation = 0;
    int32_t m_nColorAnim = 0;
    std::string m_strName;
    std::string m_strHelp;
    std::string m_strSound;
    std::string m_strExtra;
};
